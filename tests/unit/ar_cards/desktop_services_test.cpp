/*
 * Exercises three desktop services: opening web addresses, starting a process, and shaping
 * right-to-left text. The address test replaces the real launch with a lambda that records
 * argument lists, while the spawn test runs a real program and inspects the folder it leaves. The
 * shaping test takes its wrap width from the loaded fonts, so it holds no fixed pixel width.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "desktop/backends/text/font_library.hpp"
#include "desktop/bindings/browser/system_browser.hpp"
#include "desktop/bindings/rtl/text_rtl_shaper.hpp"

namespace brindle {
namespace {

TEST(SystemBrowser, HandsOnlyWebAddressesToTheOpenerAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    SystemBrowser browser("xdg-open", [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    const struct {
        const char* url;
        bool opened;
    } cases[] = {{"https://en.wikipedia.org/wiki/Fire fighter", true},
                 {"HTTP://example.com/a;rm -rf ~ $(id) `id` 'q'", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"https:///path", false},
                 {"https://example.com/\nsecond", false},
                 {"-https://example.com", false}};
    for (const auto& c : cases) {
        launched.clear();
        browser.openUrl(c.url);
        ASSERT_EQ(launched.size(), c.opened ? 1u : 0u) << c.url;
        if (c.opened) {
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        }
    }
}

TEST(SystemBrowser, StartsTheProgramWithoutAShellSoMetacharactersStayData) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "spawn";
    std::filesystem::create_directories(folder);
    const std::string name = "a b;touch c$(echo d)";
    const auto pid = spawnProcess({"touch", (folder / name).string()});
    ASSERT_TRUE(pid);
    int status = 0;
    // Waiting reaps the child and makes sure touch has finished before the folder is listed.
    ASSERT_EQ(::waitpid(*pid, &status, 0), *pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> made;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        made.push_back(e.path().filename().string());
    // A shell would have split the name at the space and the semicolon and expanded the echo. One
    // entry with the full name shows that it arrived as a single argument.
    EXPECT_EQ(made, std::vector<std::string>{name});
    EXPECT_FALSE(spawnProcess({"brindle-no-such-program"}));
}

TEST(TextRtlShaper, ShapesAndWrapsWithTheFontsOwnMetrics) {
    auto fonts = text::FontLibrary::load();
    ASSERT_TRUE(fonts.library) << fonts.error;
    TextRtlShaper shaper(*fonts.library);
    const std::string hebrew = "שלום עולם";  // "hello world", logical order
    EXPECT_EQ(shaper.shape(hebrew, RtlDigits::Western, true), "םלוע םולש");
    EXPECT_EQ(shaper.shape("abc 12", RtlDigits::Western, false), "abc 12");
    ui::TextStyle style;
    style.fontSize = 20;
    const std::string line = shaper.shapeWrapped(hebrew, 10000, style, RtlDigits::Western, true);
    EXPECT_EQ(line, "םלוע םולש");
    const float oneWord = fonts.library->advanceWidth("שלום", TextRtlShaper::textStyleOf(style));
    // One and a half words leave room for the first word but not for both. The logically first
    // word must land on the top line, so lines are broken in logical order and each is reversed
    // afterwards; breaking reversed text would swap the lines.
    const std::string wrapped = shaper.shapeWrapped(hebrew, oneWord * 1.5f, style, RtlDigits::Western, true);
    EXPECT_EQ(wrapped, "םולש\nםלוע");
    style.fontStyle = ui::FontStyle::BoldAndItalic;
    EXPECT_TRUE(TextRtlShaper::textStyleOf(style).bold);
}

}  // namespace
}  // namespace brindle
