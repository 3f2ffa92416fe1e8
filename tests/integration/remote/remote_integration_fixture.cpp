/*
 * Builds WAV clips and bundles in memory and prepares the engine that the remote tests run on.
 * SetUp redirects the log, empties a folder for the test, and registers the class and clip loader
 * that bundle prefabs need. Scenes are built through a replaceable function, and pump drives
 * frames while other threads work.
 */
#include "remote_integration_fixture.hpp"

#include <chrono>
#include <thread>

#include "desktop/backends/audio/clip_loader.hpp"

namespace brindle::testing {

namespace {

// Writes the lowest byte first and drops whatever lies above the given count. With two bytes, 8000
// (0x1F40) becomes 40 1F and -8000 becomes C0 E0.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void registerWavClipLoader(AssetDatabase& assets) {
    assets.registerLoader<AudioClip>([](const AssetRequest& r) -> AssetResult {
        auto bytes = r.source.readBytes(r.path);
        if (!bytes) return Error{r.path + ": not found in " + r.source.describe()};
        auto decoded = audio::loadClip(std::as_bytes(std::span(*bytes)), r.path);
        if (!decoded) return decoded.error();
        auto clip = makeAsset<AudioClip>();
        clip->setSamples(decoded.value()->samples, decoded.value()->channels, decoded.value()->sampleRate);
        return clip;
    });
}

}  // namespace

std::vector<std::uint8_t> wavBytes(int frames) {
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36. With 800 frames the value is 1636.
    putLittleEndian(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, 1, 2);  // mono
    putLittleEndian(out, 8000, 4);
    // Bytes per second: 8000 frames of 2 bytes each. It must agree with the frame size and bit
    // depth that follow.
    putLittleEndian(out, 16000, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    putLittleEndian(out, dataBytes, 4);
    for (int i = 0; i < frames; ++i)
        putLittleEndian(out, static_cast<std::uint32_t>((i % 2) ? 8000 : -8000), 2);
    return out;
}

bundle::BundleSource clipBundleSource(const std::string& name, int frames) {
    bundle::BundleSource source;
    source.name = name;
    source.objects.push_back({name, name + ".json"});
    // The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
    const std::string prefab = R"({"format":"brindle-scene","version":1,"objects":[{"name":")" + name +
                               R"(","components":[{"type":"Clips","fields":{"Clip":"clips/)" + name +
                               R"(.wav"}}]}]})";
    source.files[name + ".json"] = {prefab.begin(), prefab.end()};
    source.files["clips/" + name + ".wav"] = wavBytes(frames);
    return source;
}

std::vector<std::uint8_t> clipBundleBytes(const std::string& name, int frames) {
    auto bytes = bundle::buildBundle(clipBundleSource(name, frames));
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

void RemoteIntegrationTest::SetUp() {
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture is gone.
    previousSink_ = setLogSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
    folder = std::filesystem::path(::testing::TempDir()) /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    classes.add<TestClips>("Clips");
    registerWavClipLoader(assets);
    web.setImageCodec(&codec);
    engine.scenes().setBuildList({"main"});
    // Reads `build` only when the scene is loaded, so a test can replace it after SetUp and before
    // loadScene.
    engine.scenes().setBuilder([this](Scene& s) {
        build(s);
        return true;
    });
}

void RemoteIntegrationTest::TearDown() {
    closeWeb();
    setLogSink(previousSink_);
}

void RemoteIntegrationTest::closeWeb() {
    // The `web` reference must not be used after this. A test may call it early, and TearDown then
    // calls it again.
    engine.services().setWeb(nullptr);
}

bool RemoteIntegrationTest::pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The short sleep gives worker threads real time to run, as stepping the manual clock alone
    // would not.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        engine.step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace brindle::testing
