// A component that fails (throws, or dereferences a stale Ref in a release build) loses that one
// call, with an error naming the call, its class and its object; everything else goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "probe.hpp"

namespace brindle::testing {
namespace {

using Log = std::vector<std::string>;

// hookCaseName indexes its table of names with these values, so the order here and there must
// agree.
enum class Failure { StaleRef, StdException, Other };

// Fails in the hook named `failIn`, each time it runs.
class Faulty : public Component {
  public:
    // Compared with the hook's name in failIf. The binding test leaves it unset, so there only the
    // bound Fail call fails.
    std::string failIn;
    Failure how = Failure::StaleRef;
    Ref<GameObject> gone;  // a destroyed object

    void fail() {
        switch (how) {
            case Failure::StaleRef:
                // The name is read before push_back runs, so a throwing dereference adds nothing
                // to the log. A "reached" entry would mean that the stale Ref had been followed.
                callLog().push_back("reached " + gone->name());
                break;
            case Failure::StdException:
                throw std::runtime_error("out of paint");
            case Failure::Other:
                // An int is not a std::exception, so it carries no text to report; the expected
                // error says "an unknown exception" instead.
                throw 42;
        }
    }
    static void describe(ClassBuilder<Faulty>& c) { c.method("Fail", &Faulty::fail); }

  protected:
    void awake() override { failIf("awake"); }
    void onEnable() override { failIf("onEnable"); }
    void start() override { failIf("start"); }
    void update() override { failIf("update"); }
    void onGUI() override { failIf("onGUI"); }
    void onDisable() override { failIf("onDisable"); }
    void onDestroy() override { failIf("onDestroy"); }

  private:
    void failIf(const char* hook) {
        if (failIn == hook) fail();
    }
};

class Recorder : public Component {
  public:
    void record() { callLog().push_back("recorded"); }
    static void describe(ClassBuilder<Recorder>& c) { c.method("Record", &Recorder::record); }
};

// Collects error lines and supplies a Ref to an object that is already destroyed. Other log levels
// are dropped, so the counts in the tests cover errors alone.
class CallBoundaryTest : public EngineTest {
  protected:
    Log errors;
    // Put back in TearDown, because the sink installed by SetUp captures this fixture and must not
    // be called after it is gone.
    LogSink previous;
    Ref<GameObject> gone;

    void SetUp() override {
        EngineTest::SetUp();
        previous = setLogSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
        gone = &scene().createObject("gone");
        // The frame after destroy() lets the destruction take effect. The Ref still carries the
        // index and generation of the lost object, which staleText needs for the expected message.
        destroy(gone.get());
        frames(1);
    }
    void TearDown() override { setLogSink(previous); }

    // "stale Ref dereferenced (object 7, generation 2)"
    std::string staleText() const {
        return "stale Ref dereferenced (object " + std::to_string(gone.id().index) + ", generation " +
               std::to_string(gone.id().generation) + ")";
    }
    // Matches on a part of the line, so one line can be counted under several searches: an
    // abandoned call on a stale Ref matches both "abandoned" and staleText().
    size_t errorsWith(const std::string& part) const {
        return static_cast<size_t>(std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(part) != std::string::npos;
        }));
    }
    // Without NDEBUG a stale dereference stops at an assert, which would end the whole test
    // program, so callers skip those cases or pick an ordinary exception.
    static bool releaseBuild() {
#ifdef NDEBUG
        return true;
#else
        return false;
#endif
    }
};

struct HookCase {
    const char* hook;
    Failure how;
};

class HookFailureTest : public CallBoundaryTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookFailureTest, AFailingHookIsAbandonedAndTheNextComponentAndFrameGoOn) {
    const HookCase c = GetParam();
    if (c.how == Failure::StaleRef && !releaseBuild()) GTEST_SKIP() << "debug builds assert on a stale Ref";
    // Built inactive, so that awake and onEnable run (and fail) when it is activated.
    GameObject& root = scene().createObject("root");
    GameObject& host = scene().createObject("host", &root.transform());
    root.setActive(false);
    // Faulty is added before the probe, so in each phase the failing hook comes first and the
    // probe's entry shows that the phase carried on past it.
    auto& faulty = host.addComponent<Faulty>();
    faulty.failIn = c.hook;
    faulty.how = c.how;
    faulty.gone = gone;
    host.addComponent<Probe>("next");
    takeLog();
    errors.clear();

    // These steps walk through the whole life cycle: activation brings awake and onEnable, the two
    // frames bring start and two updates, deactivation brings onDisable, and the frame after
    // destroy brings onDestroy.
    root.setActive(true);
    frames(2);
    root.setActive(false);
    destroy(root);
    frames(1);

    // Faulty leaves no entry here, and the probe's sequence is the same whichever hook failed.
    EXPECT_EQ(takeLog(), (Log{"next.awake", "next.onEnable", "next.start", "next.update", "next.update",
                              "next.onDisable", "next.onDestroy"}));
    const std::string what = c.how == Failure::StaleRef       ? staleText()
                             : c.how == Failure::StdException ? "out of paint"
                                                              : "an unknown exception";
    // At least one, not exactly one, because a hook such as update runs in both frames and is
    // reported each time.
    EXPECT_GE(errorsWith(std::string(c.hook) + " of Faulty on 'root/host' abandoned: " + what), 1u);
    // The dereference itself is logged too, once per abandoned call.
    if (c.how == Failure::StaleRef) {
        // std::count wants the whole line to be equal, so it finds only the bare dereference
        // lines, while the abandoned lines carry the same text behind a prefix. With update
        // failing in two frames there are two of each.
        EXPECT_EQ(static_cast<size_t>(std::count(errors.begin(), errors.end(), staleText())),
                  errorsWith("abandoned"));
    }
}

// Test names must be unique within the suite and made of letters, digits and underscores. The
// failure is part of the name because update and start each appear twice, as in update_stale_ref
// and update_exception.
std::string hookCaseName(const ::testing::TestParamInfo<HookCase>& info) {
    const char* failures[] = {"stale_ref", "exception", "other"};
    return std::string(info.param.hook) + "_" + failures[static_cast<int>(info.param.how)];
}

// Every hook that Faulty overrides is tried with a stale Ref; the other two kinds of failure are
// each tried on one hook.
INSTANTIATE_TEST_SUITE_P(
    Hooks, HookFailureTest,
    ::testing::Values(HookCase{"awake", Failure::StaleRef}, HookCase{"onEnable", Failure::StaleRef},
                      HookCase{"start", Failure::StaleRef}, HookCase{"update", Failure::StaleRef},
                      HookCase{"onGUI", Failure::StaleRef}, HookCase{"onDisable", Failure::StaleRef},
                      HookCase{"onDestroy", Failure::StaleRef}, HookCase{"update", Failure::StdException},
                      HookCase{"start", Failure::Other}),
    hookCaseName);

TEST_F(CallBoundaryTest, AFailingBindingOrListenerIsAbandonedAndTheRestOfTheEventRuns) {
    ClassRegistry classes;
    ASSERT_TRUE(classes.add<Faulty>("Faulty") && classes.add<Recorder>("Recorder"));
    GameObject& button = scene().createObject("button");
    auto& faulty = button.addComponent<Faulty>();
    faulty.how = releaseBuild() ? Failure::StaleRef : Failure::StdException;
    faulty.gone = gone;
    auto& recorder = button.addComponent<Recorder>();
    Event onClick;
    // Dereferencing the lookups relies on both classes being registered, which the ASSERT above
    // guarantees. The failing call stands first so that "recorded" can only appear if the event
    // went on after it.
    onClick.persistentCalls = {{&faulty, *classes.find("Faulty")->findMethod("Fail")},
                               {&recorder, *classes.find("Recorder")->findMethod("Record")}};
    onClick.addListener([] { throw std::runtime_error("listener broke"); });
    onClick.addListener([] { callLog().push_back("listened"); });
    takeLog();

    onClick.invoke();

    EXPECT_EQ(takeLog(), (Log{"recorded", "listened"}));
    EXPECT_EQ(errorsWith("Fail of Faulty on 'button' abandoned: " +
                         (releaseBuild() ? staleText() : std::string("out of paint"))),
              1u);
    // A listener is a plain function with no class or object to name, so its message is a general
    // one.
    EXPECT_EQ(errorsWith("an event listener abandoned: listener broke"), 1u);
}

TEST_F(CallBoundaryTest, AFailingFrameHookIsAbandonedAndTheFrameGoesOn) {
    scene().createObject("p").addComponent<Probe>("p");
    // The throwing hook is added first in the same phase, so "drawn" shows that later hooks still
    // run. Both subscriptions are kept in variables because dropping one removes its hook.
    HookSubscription failing =
        engine.addHook(FramePhase::Render, [] { throw std::runtime_error("no screen"); });
    HookSubscription drawing = engine.addHook(FramePhase::Render, [] { callLog().push_back("drawn"); });
    takeLog();
    frames(2);
    EXPECT_EQ(takeLog(), (Log{"p.start", "p.update", "drawn", "p.update", "drawn"}));
    // One error per frame: a hook that fails stays subscribed and is called again in the next
    // frame.
    EXPECT_EQ(errorsWith("render frame hook abandoned: no screen"), 2u);
}

// Makes startRoutine callable from the test body.
struct Runner : Component {
    using Component::startRoutine;
};

// The Ref is taken by value and lives in the coroutine's own frame, but the flag is a reference,
// so the caller's variable must outlive the routine. The wait comes first so that the failure
// happens in a step resumed by a later frame, not while the routine is being started.
Routine reachesAfterAWait(Ref<GameObject> target, bool& after) {
    co_await nextFrame();
    callLog().push_back("reached " + target->name());
    after = true;
}

// Awaits the failing routine. Its flag stays false only if the inner failure ends this one too,
// instead of letting it continue after the co_await.
Routine outer(Ref<GameObject> target, bool& after) {
    co_await reachesAfterAWait(target, after);
    after = true;
}

TEST_F(CallBoundaryTest, ARoutineStepThatDereferencesAStaleRefEndsTheRoutineWithAnError) {
    if (!releaseBuild()) GTEST_SKIP() << "debug builds assert on a stale Ref";
    auto& r = scene().createObject("runner").addComponent<Runner>();
    bool direct = false, nested = false;
    r.startRoutine(reachesAfterAWait(gone, direct));
    r.startRoutine(outer(gone, nested));
    frames(3);
    EXPECT_FALSE(direct);
    EXPECT_FALSE(nested);
    EXPECT_EQ(engine.routines().size(), 0u);
    // Two routines were started and each is reported once; the nested one does not add a second
    // error for its inner routine.
    EXPECT_EQ(errorsWith("routine of Runner on 'runner' abandoned: " + staleText()), 2u);
    EXPECT_TRUE(takeLog().empty());
}

TEST(RefDereferenceTest, ANullRefStopsAtAnAssertInDebugAndThrowsAfterALogLineInRelease) {
    Ref<GameObject> none;
#ifdef NDEBUG
    Log errors;
    LogSink previous = setLogSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
    EXPECT_THROW((void)none->name(), detail::StaleReference);
    // Restored before the local vector goes out of scope, since the sink holds a reference to it.
    setLogSink(previous);
    EXPECT_EQ(errors, (Log{"null Ref dereferenced"}));
#else
    EXPECT_DEATH((void)none->name(), "dereferencing a null or destroyed Ref");
#endif
}

}  // namespace
}  // namespace brindle::testing
