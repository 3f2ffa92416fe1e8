// The real desktop web and bundle services on an engine, for tests against local servers and
// files. Frames are stepped on the manual clock while the web client's worker runs, until a
// condition holds or ten seconds of wall time pass.
//
// Bundles in these tests carry a "Clips" component (one clip field "Clip", a test stand-in for
// the story work's class) and WAV clips, decoded by the desktop audio decoder through an
// AudioClip loader of the test's own asset database.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "desktop/backends/bundle/bundle.hpp"
#include "desktop/bindings/bundle_service/desktop_bundle_service.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "desktop/bindings/web_service/desktop_web_service.hpp"
#include "platform/asset_database.hpp"
#include "platform/audio_clip.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"

namespace brindle::testing {

class TestClips : public Component {
  public:
    std::shared_ptr<AudioClip> Clip;
    static void describe(ClassBuilder<TestClips>& c) { c.field("Clip", &TestClips::Clip); }
};

// A mono 16-bit WAV of `frames` samples at 8 kHz.
std::vector<std::uint8_t> wavBytes(int frames);
// A bundle named `name` with one object of that name carrying Clips{Clip: "clips/<name>.wav"}.
bundle::BundleSource clipBundleSource(const std::string& name, int frames = 800);
std::vector<std::uint8_t> clipBundleBytes(const std::string& name, int frames = 800);

class RemoteIntegrationTest : public ::testing::Test {
  protected:
    // What the engine's services use, so declared before the engine: it outlives them.
    DesktopImageCodec codec;
    ClassRegistry classes;
    AssetDatabase assets;
    Engine engine;
    DesktopWebService& web = install(&Services::setWeb, std::make_unique<DesktopWebService>(engine));
    DesktopBundleService& bundles =
        install(&Services::setBundles, std::make_unique<DesktopBundleService>(assets, classes));
    std::vector<std::string> logLines;
    std::function<void(Scene&)> build = [](Scene&) {};
    std::filesystem::path folder;

    void SetUp() override;
    void TearDown() override;

    void loadScene() { ASSERT_TRUE(engine.scenes().loadNow("main")); }
    Scene& scene() { return engine.scenes().current(); }
    bool pump(const std::function<bool()>& done);
    // Closes the web client's kept-alive connections, so that local servers stop at once.
    void closeWeb();

  private:
    // Hands `backend` to a slot of the engine's services and keeps it at hand.
    template <class Backend, class Service>
    Backend& install(std::unique_ptr<Service> (Services::*set)(std::unique_ptr<Service>),
                     std::unique_ptr<Backend> backend) {
        Backend& installed = *backend;
        (engine.services().*set)(std::move(backend));
        return installed;
    }

    LogSink previousSink_;
};

}  // namespace brindle::testing
