// The layout check: every scene of the build (and the states of it a user opens first) drawn by
// the real application headless, at landscape and portrait sizes from 4:3 to 21:9, with the
// frame read back and checked by interfaceProblems(): no overlapping buttons, every label fully
// drawn and readable against what is behind it. The runs have no camera, so the scenes that show
// one also show the camera's status, which is checked with them: readable, hiding nothing.
//
// Each size is a child process of its own (an application per process, as in real use), which
// writes what it checked and what it found into a file the test then reads.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "interface_checks.hpp"
#include "platform/ui_button.hpp"

namespace brindle {
namespace {

struct ScreenSize {
    int width;
    int height;
};

void PrintTo(ScreenSize size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

// What a user opens in a scene after it loads: each state is reached from the one before by
// pressing its buttons in order, and checked.
struct State {
    const char* name;
    std::vector<const char*> presses;
};
struct Visit {
    const char* scene;
    bool loadAgain;  // from a fresh load of the scene, or on from the scene as it loaded
    std::vector<State> states;
};

// Besides every scene as it loads: the states with panels of their own.
const std::vector<Visit> kVisits = {
    // The caution panel shows at the first start only: loaded again, the chooser is bare.
    {"menu", true, {{"second visit", {}}}},
    {"Brindle",
     false,
     {{"side bar switched", {"Canvas/Menu"}},
      {"tools panel", {"Canvas/ARPanel/Tools/Group1/Icon"}},
      {"language popup", {"Canvas/ARPanel/Tools/Group1/Icon", "Canvas/ARPanel/Language"}},
      {"library, a character chosen",
       {"Canvas/LanguagePopup/Close", "Canvas/ARPanel/Characters/0", "Canvas/Library/Characters/6"}}}},
    {"ColorMe",
     false,
     {{"help panel", {"Canvas/AR/Help"}},
      {"language popup", {"Canvas/Panels/0/Close", "Canvas/AR/Language"}},
      {"tools panel", {"Canvas/LanguagePopup/Close", "Canvas/AR/Tools/Group0/Icon"}}}},
};

constexpr int kSettleFrames = 10;
constexpr int kMostLoadingFrames = 1200;

void writeLine(std::ofstream& out, const std::string& line) {
    out << line << '\n';
    out.flush();
}

// Draws one frame and writes down its problems and that it was checked.
void checkFrame(Application& app, const std::string& where, std::ofstream& out) {
    app.player()->requestScreenCapture();
    app.step();
    const std::optional<gl::Image> frame = app.player()->takeScreenCapture();
    if (!frame) {
        writeLine(out, "problem: " + where + ": no frame was drawn");
        return;
    }
    for (const std::string& problem : layout_check::interfaceProblems(*app.player(), *frame))
        writeLine(out, "problem: " + where + ": " + problem);
    writeLine(out, "checked: " + where);
    if (app.player()->drawnCameraStatus()) writeLine(out, "camera status checked: " + where);
}

bool press(Application& app, const char* path) {
    GameObject* object = app.engine().scenes().current().findByPath(path, false);
    ui::Button* button = object ? object->getComponent<ui::Button>() : nullptr;
    const bool pressed = button && button->press();
    app.step();
    return pressed;
}

// Runs in the child: each state drawn once and checked. Exit 0 when the run could start.
int checkAllScenes(const std::filesystem::path& home, ScreenSize size, const std::filesystem::path& report) {
    std::ofstream out(report);
    AppOptions options;
    std::vector<std::string> rest;
    const std::string sizeText = std::to_string(size.width) + "x" + std::to_string(size.height);
    if (!parseAppOptions({"--data", (home / "data").string(), "--cache", (home / "cache").string(),
                          "--memory-settings", "--headless", "--camera", "none", "--size", sizeText},
                         options, rest))
        return 9;
    Application app(options);
    if (!app.start() || !app.player()) return 10;
    const auto load = [&](const std::string& scene) {
        if (!app.engine().scenes().loadNow(scene)) return false;
        // Past the scene's first moments: the language check covers the scene with its overlay
        // until its request to the content server (none runs here) has failed.
        for (int frame = 0; frame < kSettleFrames; ++frame) app.step();
        for (int frame = 0; frame < kMostLoadingFrames &&
                            app.engine().scenes().current().findByPath("Canvas/Loading", false);
             ++frame)
            app.step();
        return true;
    };
    for (const std::string& scene : app.engine().scenes().buildList()) {
        if (!load(scene)) {
            writeLine(out, "problem: " + scene + " at " + sizeText + ": the scene does not load");
            continue;
        }
        checkFrame(app, scene + " (as loaded) at " + sizeText, out);
        for (const Visit& visit : kVisits) {
            if (scene != visit.scene || (visit.loadAgain && !load(scene))) continue;
            for (const State& state : visit.states) {
                const std::string where = scene + " (" + state.name + ") at " + sizeText;
                bool pressed = true;
                for (const char* path : state.presses) pressed = press(app, path) && pressed;
                if (pressed)
                    checkFrame(app, where, out);
                else
                    writeLine(out, "problem: " + where + ": a button to open it is not there");
            }
        }
    }
    return 0;
}

class LayoutCheck : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(LayoutCheck, everySceneHasSeparateButtonsAndFullyDrawnReadableLabels) {
    const ScreenSize size = GetParam();
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    const std::filesystem::path home = std::filesystem::path(::testing::TempDir()) / ("layout_" + name);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::filesystem::path report = home / "report.txt";
    const pid_t child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        _exit(checkAllScenes(home, size, report));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run failed with status " << status;
    std::ifstream in(report);
    int checked = 0, statusChecked = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("checked: ", 0) == 0) ++checked;
        if (line.rfind("camera status checked: ", 0) == 0) ++statusChecked;
        if (line.rfind("problem: ", 0) == 0) ADD_FAILURE() << line.substr(9);
    }
    // Every scene of the build list as loaded, and each opened state.
    int states = 0, statesWithTargets = 0;
    for (const Visit& visit : kVisits) {
        states += static_cast<int>(visit.states.size());
        if (std::string(visit.scene) != "menu") statesWithTargets += static_cast<int>(visit.states.size());
    }
    EXPECT_GE(checked, 5 + states);
    // The two scenes with targets, as loaded and in each of their opened states.
    EXPECT_GE(statusChecked, 2 + statesWithTargets);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutCheck,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080},
                                           ScreenSize{1024, 768}, ScreenSize{1680, 720},
                                           ScreenSize{720, 1280}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

}  // namespace
}  // namespace brindle
