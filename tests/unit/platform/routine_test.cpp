/*
 * Exercises coroutine routines started on components: when they resume, how they nest, where their
 * exceptions go and what stops them. startRoutine runs a routine at once up to its first wait;
 * after that it advances only as frames steps the engine, often with a chosen time step. Routines
 * report through the shared log or through variables of the test passed by reference or pointer,
 * which must outlive every frame that resumes them. Many tests end by checking that the engine
 * holds no routine any more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "base/log.hpp"
#include "probe.hpp"

namespace brindle::testing {
namespace {

using Log = std::vector<std::string>;

// Has no hooks of its own, so the log holds only what the routines write.
class Runner : public Component {
  public:
    using Component::startRoutine;
};

// The tag is taken by value so that the coroutine frame owns it; a reference to the caller's
// temporary would dangle after the wait.
Routine waitSeconds(double s, std::string tag) {
    callLog().push_back(tag + ".begin");
    co_await seconds(s);
    callLog().push_back(tag + ".end@" + std::to_string(Engine::current().time().frame));
}

Routine frameSteps() {
    callLog().push_back("f0@" + std::to_string(Time::frameCount()));
    co_await nextFrame();
    callLog().push_back("f1@" + std::to_string(Time::frameCount()));
    co_await endOfFrame();
    callLog().push_back("eof@" + std::to_string(Time::frameCount()));
    co_await nextFrame();
    callLog().push_back("f2@" + std::to_string(Time::frameCount()));
}

TEST_F(EngineTest, ARoutineRunsToItsFirstWaitAtOnceAndResumesOnTheClock) {
    auto& r = scene().createObject("r").addComponent<Runner>();
    r.startRoutine(waitSeconds(0.5, "w"));
    EXPECT_EQ(takeLog(), (Log{"w.begin"}));
    // 0.125 is exact in binary, so three steps give exactly 0.375 and the fourth reaches 0.5
    // without rounding, which pins the end to frame 4.
    frames(3, 0.125);
    EXPECT_TRUE(takeLog().empty());
    frames(1, 0.125);
    EXPECT_EQ(takeLog(), (Log{"w.end@4"}));
}

TEST_F(EngineTest, NextFrameAndEndOfFrameWaitsResumeInTheirOwnPhases) {
    auto& r = scene().createObject("r").addComponent<Runner>();
    r.startRoutine(frameSteps());
    frames(3);
    // f0 runs before any frame. Frame 1 resumes the first wait and, in its end phase, the second,
    // so f1 and eof share a number; the third frame has nothing left to resume.
    EXPECT_EQ(takeLog(), (Log{"f0@0", "f1@1", "eof@1", "f2@2"}));
}

struct Spy : Component {
    // Has no initial value, and run reads it before its first wait, so it must be set before run
    // starts. fail does not touch it.
    std::vector<int>* trail;
    Routine one(std::vector<int>& out) {
        out.push_back(1);
        co_await nextFrame();
        out.push_back(2);
    }
    Routine run() {
        // The child runs up to its own wait as part of this routine; when it finishes, 3 follows
        // directly after its 2.
        co_await one(*trail);
        trail->push_back(3);
        // A wait of zero still suspends: the other routine's 99 lands between 3 and 4.
        co_await seconds(0);
        trail->push_back(4);
    }
    Routine fail() {
        co_await nextFrame();
        // Thrown after a wait, so it arises while the engine resumes the routine and must still
        // surface at the co_await in catcher.
        throw std::runtime_error("boom");
    }
    Routine catcher() {
        try {
            co_await fail();
        } catch (const std::exception& e) {
            trail->push_back(99);
        }
    }
};

TEST_F(EngineTest, ASubRoutineRunsInsideItsParentAndRethrowsAtTheAwait) {
    std::vector<int> trail;
    auto& s = scene().createObject("s").addComponent<Spy>();
    s.trail = &trail;
    s.startRoutine(s.run());
    s.startRoutine(s.catcher());
    frames(3);
    EXPECT_EQ(trail, (std::vector<int>{1, 2, 3, 99, 4}));
    EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(EngineTest, AnUncaughtFailureEndsOnlyThatRoutineWithALogLine) {
    std::vector<std::string> errors;
    auto old = setLogSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error) errors.emplace_back(m);
    });
    auto& s = scene().createObject("thrower").addComponent<Spy>();
    s.startRoutine(s.fail());
    frames(2);
    // Restored before the assertions, because a failing ASSERT leaves the test and the sink would
    // go on referring to the dead errors vector.
    setLogSink(old);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("thrower"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// The lowest and highest stack addresses seen from inside routines: however many sub-routines
// run one after the other or nest, they all run at one depth, in every build type.
struct StackSpan {
    // The extremes start reversed so that the first mark sets both; size means something only
    // after a mark.
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;

    // Must not be inlined, or the frame address would be that of the routine calling it and not of
    // a call made at the current depth.
    [[gnu::noinline]] void mark() {
        const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        low = std::min(low, here);
        high = std::max(high, here);
    }
    uintptr_t size() const { return high - low; }
};

constexpr int kMillion = 1'000'000;
constexpr uintptr_t kFlat = 4096;  // bytes; a million nested calls would need tens of megabytes

// The co_return is what makes this a coroutine, as the body has no other coroutine keyword.
Routine finishesAtOnce(StackSpan& span, int& finished) {
    span.mark();
    ++finished;
    co_return;
}

Routine awaitsEachInTurn(StackSpan& span, int count, int& finished) {
    // Each child ends before the next begins. If every finish resumed the parent through a nested
    // call, the stack would grow with each turn.
    for (int i = 0; i < count; ++i) co_await finishesAtOnce(span, finished);
}

// Marks the stack on the way down and again on the way back, since both entering the chain and
// finishing it could nest calls.
Routine awaitsTheNext(StackSpan& span, int depth, int& finished) {
    span.mark();
    if (depth > 0) co_await awaitsTheNext(span, depth - 1, finished);
    span.mark();
    ++finished;
}

TEST_F(EngineTest, AMillionSubRoutinesThatFinishAtOnceRunOneAfterTheOtherOnAFlatStack) {
    auto& r = scene().createObject("r").addComponent<Runner>();
    StackSpan span;
    int finished = 0;
    EXPECT_FALSE(r.startRoutine(awaitsEachInTurn(span, kMillion, finished)));  // done within the call
    EXPECT_EQ(finished, kMillion);
    EXPECT_LT(span.size(), kFlat);
    frames(1);
    EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(EngineTest, AMillionSubRoutinesEachAwaitingTheNextRunOnAFlatStack) {
    auto& r = scene().createObject("r").addComponent<Runner>();
    StackSpan span;
    int finished = 0;
    // Depth 0 counts as well, so starting from kMillion - 1 gives exactly a million routines.
    EXPECT_FALSE(r.startRoutine(awaitsTheNext(span, kMillion - 1, finished)));
    EXPECT_EQ(finished, kMillion);
    EXPECT_LT(span.size(), kFlat);
    frames(1);
    EXPECT_EQ(engine.routines().size(), 0u);
}

struct Counting {
    static inline int alive = 0;
    Counting() { ++alive; }
    // Copies count too, so that every destructor call is matched by a constructor call.
    Counting(const Counting&) { ++alive; }
    ~Counting() { --alive; }
};

Routine holdsLocal(int& ticks) {
    // Lives in the coroutine frame of an endless loop, so its destructor runs only when that frame
    // is destroyed; alive back at 0 proves the frame was freed.
    Counting c;
    while (true) {
        ++ticks;
        co_await seconds(0.1);
    }
}

struct StopCase {
    const char* name;
    std::function<void(GameObject&, Runner&)> stop;
};

class RoutineStopTest : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, ARoutineStopsForGoodAndItsFrameIsFreed) {
    GameObject& parent = scene().createObject("parent");
    GameObject& go = scene().createObject("go", &parent.transform());
    auto& r = go.addComponent<Runner>();
    int ticks = 0;
    r.startRoutine(holdsLocal(ticks));
    // 0.6 seconds against waits of 0.1, enough for several ticks before the stop.
    frames(12, 0.05);
    int before = ticks;
    EXPECT_GT(before, 1);
    EXPECT_EQ(Counting::alive, 1);
    // One case destroys both objects, so the code after the stop needs handles that read null
    // instead of plain pointers.
    Ref<GameObject> rgo = &go, rparent = &parent;
    GetParam().stop(parent, r);
    frames(1);
    // Reactivating does not bring a stopped routine back.
    if (rgo) rgo->setActive(true);
    if (rparent) rparent->setActive(true);
    // A full second, in which a surviving routine would tick many times.
    frames(20, 0.05);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(Counting::alive, 0);
    EXPECT_EQ(engine.routines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineStopTest,
    ::testing::Values(StopCase{"object_deactivated",
                               [](GameObject&, Runner& r) { r.gameObject().setActive(false); }},
                      StopCase{"parent_deactivated", [](GameObject& p, Runner&) { p.setActive(false); }},
                      StopCase{"object_destroyed", [](GameObject& p, Runner&) { destroy(p); }},
                      StopCase{"stop_all", [](GameObject&, Runner& r) { r.stopAllRoutines(); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EngineTest, DisablingOnlyTheComponentKeepsItsRoutinesRunning) {
    auto& r = scene().createObject("r").addComponent<Runner>();
    int ticks = 0;
    r.startRoutine(holdsLocal(ticks));
    r.setEnabled(false);
    // Even if each wait took three frames, the tick at the start plus three more would give 4.
    frames(10, 0.05);
    EXPECT_GT(ticks, 3);
}

struct SelfStopper : Component {
    std::vector<std::string>* log;
    Routine run() {
        log->push_back("before");
        gameObject().setActive(false);  // stops this very routine at its next wait
        log->push_back("after");
        co_await nextFrame();
        log->push_back("never");
    }
};

TEST_F(EngineTest, ARoutineThatDeactivatesItsOwnObjectRunsToItsNextWaitThenStops) {
    std::vector<std::string> log;
    auto& s = scene().createObject("s").addComponent<SelfStopper>();
    s.log = &log;
    auto h = s.startRoutine(s.run());
    // The routine is already stopped when startRoutine returns, so its handle reads false.
    EXPECT_FALSE(h);
    frames(3);
    EXPECT_EQ(log, (Log{"before", "after"}));
    EXPECT_EQ(engine.routines().size(), 0u);
}

// The routine holds its own copy of the answer, yet it sees the completion the test makes through
// the original.
Routine awaitAnswer(Async<int> answer, int& got) {
    got = co_await answer;
}

TEST_F(EngineTest, AnAsynchronousAnswerResumesItsRoutineInTheFrameAfterItArrives) {
    auto& r = scene().createObject("r").addComponent<Runner>();
    Async<int> answer;
    int got = 0;
    r.startRoutine(awaitAnswer(answer, got));
    frames(3);
    EXPECT_EQ(got, 0);
    answer.complete(42);
    // complete only stores the value; the routine is not resumed inside that call but in the next
    // step.
    EXPECT_EQ(got, 0);
    frames(1);
    EXPECT_EQ(got, 42);
    int direct = 0;
    r.startRoutine(awaitAnswer(Async<int>::ready(7), direct));
    EXPECT_EQ(direct, 7);  // an answer already there does not wait
}

TEST_F(EngineTest, ARoutineCannotStartOnAnInactiveObject) {
    GameObject& go = scene().createObject("off");
    auto& r = go.addComponent<Runner>();
    go.setActive(false);
    int ticks = 0;
    auto old = setLogSink([](LogLevel, std::string_view) {});
    EXPECT_FALSE(r.startRoutine(holdsLocal(ticks)));
    setLogSink(old);
    // The body was not entered at all, not even up to its first wait, so no Counting was
    // constructed either.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(Counting::alive, 0);
}

}  // namespace
}  // namespace brindle::testing
