// The engine's service slots: the default in each, installing and handing back, and engines
// that keep their backends apart.
#include "platform/services.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/log.hpp"
#include "platform/audio_clip.hpp"
#include "platform/bundles.hpp"
#include "platform/clock_audio_device.hpp"
#include "platform/cpu_graphics_device.hpp"
#include "platform/engine.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/web.hpp"

namespace brindle {
namespace {

// One slot, through the Services accessor and setter of its own.
struct SlotCase {
    const char* name;
    // Given as a bare address, so that backends of unrelated types fit one list and can be
    // compared for identity.
    std::function<const void*(Services&)> held;   // the backend in the slot
    std::function<bool(Services&)> holdsDefault;  // what a fresh engine has there
    // Installs a new backend (checking that the one held before is handed back); its address.
    std::function<const void*(Services&)> install;
    // Puts the default back; true when the backend held before is handed back.
    std::function<bool(Services&)> putDefaultBack;
    // The service's static X::current(), for the services that have one.
    std::function<const void*()> current;
};

// Turns one typed accessor and setter pair into a SlotCase without types. The lambdas copy the
// member pointers and callables, so the case can outlive this call.
template <class Service>
SlotCase slot(const char* name, Service& (Services::*get)(),
              std::unique_ptr<Service> (Services::*set)(std::unique_ptr<Service>),
              std::function<bool(Service&)> isDefault, std::function<std::unique_ptr<Service>()> make,
              Service& (*current)() = nullptr) {
    SlotCase c{name,
               [get](Services& s) -> const void* { return &(s.*get)(); },
               [get, isDefault](Services& s) { return isDefault((s.*get)()); },
               [get, set, make](Services& s) -> const void* {
                   std::unique_ptr<Service> backend = make();
                   // The address has to be read before the move below, which leaves backend empty.
                   const void* installed = backend.get();
                   const void* before = &(s.*get)();
                   // The replaced backend is destroyed at the end of this statement, so before is
                   // good for comparing addresses and must not be followed afterwards.
                   EXPECT_EQ((s.*set)(std::move(backend)).get(), before) << "the replaced one is handed back";
                   return installed;
               },
               [get, set](Services& s) {
                   const void* before = &(s.*get)();
                   // Passing nullptr asks the setter for the default. The backend handed back
                   // lives until the comparison is done and is then destroyed.
                   return (s.*set)(nullptr).get() == before;
               },
               {}};
    // Without a static accessor the function stays empty, which is why the tests check c.current
    // before they call it.
    if (current) c.current = [current]() -> const void* { return &current(); };
    return c;
}

// True for Default and for classes derived from it. Callers name both template arguments, so the
// instance fits the isDefault parameter of slot().
template <class Default, class Service>
bool isA(Service& service) {
    return dynamic_cast<Default*>(&service) != nullptr;
}

// Creates a Backend but returns it as the slot's Service type, which is what the setter takes.
template <class Backend, class Service = Backend>
std::unique_ptr<Service> made() {
    return std::make_unique<Backend>();
}

// Built at the first call and shared by all tests here. The order is fixed, so an index into this
// list also fits the address lists the tests collect. Several slots install a backend of the same
// class as the default; for those the address, not holdsDefault, tells the two apart.
const std::vector<SlotCase>& slots() {
    static const std::vector<SlotCase> cases{
        slot<SettingsStore>("settings", &Services::settings, &Services::setSettings,
                            isA<MemorySettings, SettingsStore>, made<MemorySettings, SettingsStore>),
        slot<FileSystem>(
            "files", &Services::files, &Services::setFiles,
            [](FileSystem& f) { return f.folders().persistent.empty() && f.folders().dataPath.empty(); },
            [] {
                // Same class as the default, but with a persistent folder and a data path, so it
                // fails the check above, which wants both empty.
                return std::make_unique<FileSystem>(DataFolders{"/data", "", "", "/app"});
            }),
        slot<Permissions>("permissions", &Services::permissions, &Services::setPermissions,
                          isA<GrantedPermissions, Permissions>, made<GrantedPermissions, Permissions>),
        slot<Browser>("browser", &Services::browser, &Services::setBrowser, isA<RecordingBrowser, Browser>,
                      made<RecordingBrowser, Browser>),
        slot<WebService>(
            "web", &Services::web, &Services::setWeb,
            [](WebService& web) {
                // The default is known by its behaviour: the request is done as soon as it is made
                // and reports a connection error, so the test needs no network.
                WebOperation op = web.get("http://a.test/x");
                return op.isDone() && op.response().result == WebResultKind::ConnectionError;
            },
            makeOfflineWebService, &WebService::current),
        slot<BundleService>(
            "bundles", &Services::bundles, &Services::setBundles,
            [](BundleService& bundles) {
                // The refusal has to be there at once and carry a message, without a frame being
                // stepped.
                Async<BundleOpenResult> opened = bundles.openFile("pack");
                return opened.isDone() && !opened.value().ok() && !opened.value().error().message.empty();
            },
            makeRefusingBundleService, &BundleService::current),
        slot<RtlShaper>(
            "rtl", &Services::rtl, &Services::setRtl,
            [](RtlShaper& rtl) { return rtl.shape("abc", RtlDigits::Western, true) == "abc"; },
            makePassThroughShaper, &RtlShaper::current),
        slot<AudioDevice>("audio", &Services::audio, &Services::setAudio, isA<ClockAudioDevice, AudioDevice>,
                          made<ClockAudioDevice, AudioDevice>, &AudioDevice::current),
        slot<GraphicsDevice>("graphics", &Services::graphics, &Services::setGraphics,
                             isA<CpuGraphicsDevice, GraphicsDevice>, made<CpuGraphicsDevice, GraphicsDevice>,
                             &GraphicsDevice::current),
    };
    return cases;
}

class ServicesTest : public ::testing::Test {
  protected:
    // The pass-through shaper says once that no backend is installed.
    void SetUp() override {
        // Swallows log lines for the length of a test. The sink that was there before is kept,
        // because TearDown has to put it back for the tests that follow.
        previousSink_ = setLogSink([](LogLevel, std::string_view) {});
    }
    void TearDown() override { setLogSink(previousSink_); }

  private:
    LogSink previousSink_;
};

TEST_F(ServicesTest, AFreshEngineHasTheDefaultInEverySlotAndTheStaticAccessorsReadIt) {
    Engine engine;
    for (const SlotCase& c : slots()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.holdsDefault(engine.services()));
        if (c.current) {
            // Creating the engine is enough to make it the one the static accessors read.
            EXPECT_EQ(c.current(), c.held(engine.services()));
        }
    }
}

TEST_F(ServicesTest, EachSetterFillsOnlyItsOwnSlotAndNullptrPutsADefaultBack) {
    for (std::size_t i = 0; i < slots().size(); ++i) {
        const SlotCase& c = slots()[i];
        SCOPED_TRACE(c.name);
        // A new engine for each slot keeps a backend installed in one round out of the next.
        Engine engine;
        Services& services = engine.services();
        std::vector<const void*> before;
        // Addresses of the backends in all slots before the change, in the order of slots().
        for (const SlotCase& other : slots()) before.push_back(other.held(services));

        const void* installed = c.install(services);
        // Slot i must hold the new backend and the others exactly what they held, which would show
        // a setter that writes to the wrong slot.
        for (std::size_t j = 0; j < slots().size(); ++j)
            EXPECT_EQ(slots()[j].held(services), j == i ? installed : before[j]) << slots()[j].name;
        if (c.current) {
            EXPECT_EQ(c.current(), installed);
        }

        EXPECT_TRUE(c.putDefaultBack(services)) << "the installed one is handed back";
        EXPECT_TRUE(c.holdsDefault(services));
    }
}

TEST_F(ServicesTest, ABackendInstalledInOneEngineIsNotSeenByAnEngineMadeAfterIt) {
    Engine first;
    std::vector<const void*> installed;
    // The engine keeps ownership of the backends; these are addresses to compare with later.
    for (const SlotCase& c : slots()) installed.push_back(c.install(first.services()));
    {
        // This engine becomes the current one when it is created. The inner block ends its life
        // before the checks below, which expect the first engine to be current again.
        Engine second;
        for (std::size_t i = 0; i < slots().size(); ++i) {
            const SlotCase& c = slots()[i];
            SCOPED_TRACE(c.name);
            // The address check is needed beside holdsDefault, since an installed backend can be
            // of the default's class and would pass that check too.
            EXPECT_NE(c.held(second.services()), installed[i]);
            EXPECT_TRUE(c.holdsDefault(second.services()));
            if (c.current) {
                EXPECT_EQ(c.current(), c.held(second.services())) << "the current engine's";
            }
        }
    }
    for (std::size_t i = 0; i < slots().size(); ++i) {
        const SlotCase& c = slots()[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.held(first.services()), installed[i]);
        if (c.current) {
            EXPECT_EQ(c.current(), installed[i]) << "the first engine is current again";
        }
    }
}

TEST_F(ServicesTest, TheDefaultClockDevicePlaysOnWithinEachFrameOfItsOwnEngine) {
    Engine engine;
    AudioDevice& device = engine.services().audio();
    // The clip lasts 1.0 s and the two steps below cover 0.5 s, so the voice does not reach its
    // end during the test.
    const VoiceId voice = device.startVoice(AudioClip::makeSilent("bell", 1.0), {});
    std::vector<double> seen;
    // The position is sampled early and late in a frame, to show where between the two phases the
    // device moves on.
    HookSubscription events =
        engine.addHook(FramePhase::Events, [&] { seen.push_back(device.voicePosition(voice)); });
    HookSubscription end =
        engine.addHook(FramePhase::FrameEnd, [&] { seen.push_back(device.voicePosition(voice)); });
    {
        Engine other;  // steps on its own clock
        // Were the clock shared, these 0.5 s would show up in the positions seen below.
        other.step(0.5);
    }
    engine.step(0.25);
    engine.step(0.25);
    // The first step gives 0.0 at Events and 0.25 at FrameEnd, the second 0.25 and 0.5. The device
    // therefore advances inside the frame, after the Events hook and before the FrameEnd hook.
    EXPECT_EQ(seen, (std::vector<double>{0.0, 0.25, 0.25, 0.5}));
}

}  // namespace
}  // namespace brindle
