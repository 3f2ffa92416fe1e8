// Frame hooks held by subscriptions: they run while held, stop when dropped (from anywhere, from
// inside a running phase too), and a subscription that outlives its engine is harmless.
#include "platform/frame_hooks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace brindle {
namespace {

using Log = std::vector<std::string>;

class FrameHooksTest : public ::testing::Test {
  protected:
    Engine engine;
    Log log;

    HookSubscription record(FramePhase phase, std::string what) {
        return engine.addHook(phase, [this, what = std::move(what)] { log.push_back(what); });
    }
    Log frame() {
        log.clear();
        engine.step(1.0 / 60);
        return log;
    }
};

TEST_F(FrameHooksTest, HooksRunInTheirPhaseInTheOrderAddedUntilTheirSubscriptionGoes) {
    HookSubscription end = record(FramePhase::FrameEnd, "end");
    HookSubscription render = record(FramePhase::Render, "render");
    HookSubscription first = record(FramePhase::Events, "events 1");
    {
        HookSubscription second = record(FramePhase::Events, "events 2");
        EXPECT_EQ(frame(), (Log{"events 1", "events 2", "render", "end"}));
    }
    EXPECT_EQ(frame(), (Log{"events 1", "render", "end"}));
    render.reset();
    EXPECT_EQ(frame(), (Log{"events 1", "end"}));
}

TEST_F(FrameHooksTest, AMovedSubscriptionKeepsItsHookAndAssigningOneDropsTheHookHeldBefore) {
    HookSubscription a = record(FramePhase::Events, "a");
    HookSubscription moved = std::move(a);
    a.reset();  // a moved-from subscription holds nothing
    EXPECT_EQ(frame(), (Log{"a"}));
    moved = record(FramePhase::Events, "b");
    EXPECT_EQ(frame(), (Log{"b"}));
    moved = HookSubscription();
    EXPECT_EQ(frame(), Log{});
}

TEST_F(FrameHooksTest, HooksDroppedWhileTheirPhaseRunsDoNotRunAgainAndHooksAddedThenWaitAFrame) {
    std::optional<HookSubscription> self;
    std::optional<HookSubscription> later;
    std::optional<HookSubscription> added;
    self = engine.addHook(FramePhase::Events, [&] {
        log.push_back("self");
        self.reset();  // destroys the subscription of the hook that is running
    });
    HookSubscription dropper = engine.addHook(FramePhase::Events, [&] {
        log.push_back("dropper");
        later.reset();
        if (!added) added = record(FramePhase::Events, "added");
    });
    later = record(FramePhase::Events, "later");
    EXPECT_EQ(frame(), (Log{"self", "dropper"}));
    EXPECT_EQ(frame(), (Log{"dropper", "added"}));
}

TEST(FrameHooksLifetimeTest, DroppingASubscriptionAfterItsEngineIsGoneTouchesNoOtherEngine) {
    HookSubscription outlives;
    int runs = 0;
    {
        Engine engine;
        outlives = engine.addHook(FramePhase::Events, [&runs] { ++runs; });
        engine.step(1.0 / 60);
    }
    Engine next;  // may well take the first engine's place in memory, and its hooks the same numbers
    int nextRuns = 0;
    HookSubscription nextHook = next.addHook(FramePhase::Events, [&nextRuns] { ++nextRuns; });
    outlives.reset();
    next.step(1.0 / 60);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(nextRuns, 1);
}

}  // namespace
}  // namespace brindle
