// Links leaving through the parental gate: only web addresses, at once while the gate is off (the
// default), and while it is on only after the right answer to the gate's sum.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/ui_text.hpp"
#include "shell/parental_gate.hpp"
#include "shell/scene_links.hpp"

namespace brindle {
namespace {

constexpr const char* kAddress = "https://example.org/astronaut";

class ParentalGateTest : public ::testing::Test {
  protected:
    Engine engine;
    // Not owned: the engine's services hold the browser, and the scene holds the gate and the
    // link. The latter two are filled by load() and are null before it.
    RecordingBrowser* browser = nullptr;
    ParentalGate* gate = nullptr;
    linkScript* link = nullptr;
    // Read while the scene is being built, so a test must change it before calling load().
    bool withGate = true;

    void SetUp() override {
        auto b = std::make_unique<RecordingBrowser>();
        // The raw pointer is taken before the move, after which b is empty.
        browser = b.get();
        engine.services().setBrowser(std::move(b));
        engine.services().setSettings(std::make_unique<MemorySettings>());
    }
    void load() {
        engine.scenes().setBuildList({"T"});
        engine.scenes().setBuilder([this](Scene& s) {
            link = &s.createObject("Links").addComponent<linkScript>();
            if (!withGate) return true;
            GameObject& panel = s.createObject("Gate");
            // The panel starts hidden, so a test that finds it active knows that a link request
            // opened it.
            panel.setActive(false);
            // The gate sits on an object of its own rather than on the panel, so hiding the panel
            // does not deactivate the gate.
            gate = &s.createObject("LinkGate").addComponent<ParentalGate>();
            gate->panel = &panel;
            gate->question = &s.createObject("Question", &panel.transform()).addComponent<ui::Text>();
            for (int i = 0; i < ParentalGate::kAnswerCount; ++i)
                gate->answers.push_back(&s.createObject("Answer" + std::to_string(i), &panel.transform())
                                             .addComponent<ui::Text>());
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("T"));
        // One frame after loading lets the components get through their first-frame work before a
        // test uses them.
        engine.step(1.0 / 60);
    }
    void gateOn() { engine.services().settings().setInt(ParentalGate::SETTING_KEY, 1); }
};

TEST_F(ParentalGateTest, WithTheGateOffOnlyWebAddressesOpenAtOnce) {
    load();
    struct Case {
        const char* address;
        bool opens;
    };
    // The scheme decides: http and https pass, while other schemes and a bare host name without
    // one are refused.
    const std::vector<Case> cases{{"https://example.org/a", true}, {"http://example.org/b", true},
                                  {"file:///etc/passwd", false},   {"javascript:alert(1)", false},
                                  {"example.org", false},          {"", false}};
    for (const Case& c : cases) {
        browser->opened.clear();
        link->OpenLink(c.address);
        EXPECT_EQ(browser->opened.size(), c.opens ? 1u : 0u) << c.address;
        EXPECT_FALSE(gate->panel->activeSelf());
    }
}

TEST_F(ParentalGateTest, WithTheGateOnOnlyTheRightAnswerOpensTheLink) {
    gateOn();
    load();
    struct Case {
        const char* what;
        // Counted from the right slot and wrapped round, so the rows hold wherever the right
        // answer lands. With three slots and the right one at 2, an offset of 1 presses (2 + 1) %
        // 3 = 0.
        int offset;  // the answer pressed, from the right slot; -1: Cancel
        bool opens;
    };
    const std::vector<Case> cases{{"the right answer", 0, true},
                                  {"a wrong answer", 1, false},
                                  {"the other wrong one", 2, false},
                                  {"cancel", -1, false}};
    for (const Case& c : cases) {
        browser->opened.clear();
        link->OpenLink(kAddress);
        // Fatal on purpose: without an open panel there is no question, and the checks below would
        // read stale values.
        ASSERT_TRUE(gate->panel->activeSelf()) << c.what;
        EXPECT_TRUE(browser->opened.empty()) << "nothing opens before the answer";
        const int sum = gate->first() + gate->second();
        EXPECT_GE(gate->first(), ParentalGate::kSmallest);
        EXPECT_LE(gate->second(), ParentalGate::kLargest);
        EXPECT_EQ(gate->question->text(),
                  std::to_string(gate->first()) + " + " + std::to_string(gate->second()) + " = ?");
        std::set<std::string> shown;
        for (const Ref<ui::Text>& a : gate->answers) shown.insert(a->text());
        // A set drops duplicates, so a wrong answer equal to the sum or to the other wrong one
        // would leave fewer than three entries.
        EXPECT_EQ(shown.size(), 3u) << "three different answers";
        EXPECT_EQ(gate->answers[static_cast<size_t>(gate->rightSlot())]->text(), std::to_string(sum));
        if (c.offset < 0)
            gate->Cancel();
        else
            gate->Answer((gate->rightSlot() + c.offset) % ParentalGate::kAnswerCount);
        EXPECT_FALSE(gate->panel->activeSelf()) << c.what;
        ASSERT_EQ(browser->opened.size(), c.opens ? 1u : 0u) << c.what;
        if (c.opens) {
            EXPECT_EQ(browser->opened[0], kAddress);
        }
        // The panel is closed by now. Pressing the right answer again must neither open the link
        // twice nor open it after a wrong answer or a cancel.
        gate->Answer(gate->rightSlot());
        EXPECT_EQ(browser->opened.size(), c.opens ? 1u : 0u) << "an answer counts once";
    }
}

// A gate that is switched on but absent must block the link instead of letting it through: a scene
// without the component fails closed.
TEST_F(ParentalGateTest, WithTheGateOnAndNoGateInTheSceneNothingOpens) {
    gateOn();
    withGate = false;
    load();
    link->OpenLink(kAddress);
    EXPECT_TRUE(browser->opened.empty());
}

}  // namespace
}  // namespace brindle
