/*
 * Exercises the desktop bundle service from raw bytes to live objects in a scene. Each test makes
 * an archive in memory, opens it through one of the service's entry points, steps engine frames
 * until the answer arrives, and then builds objects from the opened bundle. Faults in the archive
 * itself are expected when it is opened, while faults in a prefab are expected only when its
 * object is loaded. The scene must be loaded first, since the built objects are looked up there by
 * name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/backends/bundle/sha256.hpp"
#include "desktop/backends/bundle/zip_output.hpp"
#include "desktop/backends/web/uri_escape.hpp"
#include "remote_integration_fixture.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using testing::TestClips;

// A well-formed archive whose prefab entry holds `prefab` as it stands, as a tool that does not
// check its prefabs would write it (the manifest's sizes and checksums match).
std::vector<std::uint8_t> bundleWithPrefabText(const std::string& prefab) {
    // Starts from a valid bundle and swaps only the prefab text, so that the archive still opens
    // and the prefab's fault shows up in loadObject.
    bundle::BundleSource source = testing::clipBundleSource("pack");
    auto manifest = bundle::makeManifest(source);
    EXPECT_TRUE(manifest.ok());
    const std::vector<std::uint8_t> text(prefab.begin(), prefab.end());
    // The size and checksum must be replaced before the manifest is turned into JSON; otherwise
    // the manifest would describe the old prefab and no longer match the stored text.
    for (bundle::AssetEntry& entry : manifest.value().assets)
        if (entry.path == "pack.json") {
            entry.size = text.size();
            entry.sha256 = bundle::sha256Hex(text);
        }
    const std::string manifestText = bundle::manifestToJson(manifest.value());
    const std::vector<std::uint8_t> manifestBytes(manifestText.begin(), manifestText.end());
    const auto& wav = source.files["clips/pack.wav"];
    auto zip = bundle::buildZip(
        {{"manifest.json", manifestBytes}, {"clips/pack.wav", wav}, {"pack.json", text}}, "pack");
    EXPECT_TRUE(zip.ok());
    return zip.ok() ? zip.value() : std::vector<std::uint8_t>{};
}

class DesktopBundleServiceTest : public testing::RemoteIntegrationTest {
  protected:
    void SetUp() override {
        RemoteIntegrationTest::SetUp();
        loadScene();
    }
    fs::path writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = folder / name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Steps frames until the answer is there. On a timeout it records a failure and returns an
    // error result, because a gtest ASSERT cannot be used in a function that returns a value.
    BundleOpenResult await(Async<BundleOpenResult> answer) {
        EXPECT_TRUE(pump([&] { return answer.isDone(); }));
        return answer.isDone() ? answer.value()
                               : BundleOpenResult(Error{"the bundle service did not answer"});
    }
};

TEST_F(DesktopBundleServiceTest, OpensFromBytesAFileOrALocalUrlAndBuildsTheObjectWithItsClip) {
    // 4000 frames at 8000 per second give a clip of 0.5 seconds, the length checked below.
    const auto bytes = testing::clipBundleBytes("1_fox", 4000);
    // The file name has a space where the bundle name has an underscore. The URLs therefore need
    // escaping, and a bundle name copied from the file name would fail the check.
    const fs::path file = writeFile("1 fox", bytes);
    struct Case {
        const char* how;
        std::function<Async<BundleOpenResult>()> open;
    };
    // The cases hold functions rather than started operations, so each open begins only in its own
    // turn of the loop. The URL cases escape either the whole URL or just the path, and both forms
    // must open.
    const Case cases[] = {
        {"bytes", [&] { return bundles.openBytes(bytes, "1_fox"); }},
        {"file", [&] { return bundles.openFile(file.string()); }},
        {"file URL", [&] { return bundles.openUrl(web::escapeUri("file://" + file.string())); }},
        {"installed service",
         [&] { return BundleService::current().openUrl("file://" + web::escapeUri(file.string())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        BundleOpenResult opened = await(c.open());
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        EXPECT_EQ(opened.value()->name(), "1_fox");
        EXPECT_EQ(opened.value()->objectNames(), std::vector<std::string>{"1_fox"});
        Result<GameObject*> copy = opened.value()->loadObject("1_fox");
        ASSERT_TRUE(copy.ok()) << copy.error().message;
        EXPECT_EQ(copy.value()->name(), "1_fox");
        EXPECT_TRUE(copy.value()->activeInHierarchy());
        auto* holder = copy.value()->getComponent<TestClips>();
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(holder->Clip);
        EXPECT_TRUE(holder->Clip->hasSamples());
        EXPECT_NEAR(holder->Clip->length(), 0.5, 0.01);
        // The copy is removed and a frame stepped before the next case builds another object with
        // the same name.
        destroy(copy.value());
        engine.step(1.0 / 60);
    }
}

// The flag passed to unload decides what happens to objects already built: true leaves them in the
// scene, false removes them with the bundle.
TEST_F(DesktopBundleServiceTest, UnloadingKeepsWhatWasTakenUnlessAskedNotTo) {
    BundleOpenResult opened = await(bundles.openBytes(testing::clipBundleBytes("english_vo"), "english_vo"));
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    Result<GameObject*> kept = opened.value()->loadObject("english_vo");
    ASSERT_TRUE(kept.ok()) << kept.error().message;
    // The shared pointer alone keeps the AudioClip object alive, so the later check is about its
    // samples: unloading must not empty them.
    std::shared_ptr<AudioClip> clip = kept.value()->getComponent<TestClips>()->Clip;
    opened.value()->unload(true);
    engine.step(1.0 / 60);
    EXPECT_FALSE(opened.value()->isLoaded());
    EXPECT_TRUE(scene().findByName("english_vo", true));
    EXPECT_TRUE(clip->hasSamples());
    // The opened handle may still be used after unloading, but it gives an error instead of a new
    // copy.
    Result<GameObject*> late = opened.value()->loadObject("english_vo");
    EXPECT_FALSE(late.ok());
    EXPECT_NE(late.error().message.find("unloaded"), std::string::npos) << late.error().message;

    BundleOpenResult again = await(bundles.openBytes(testing::clipBundleBytes("story"), "story"));
    ASSERT_TRUE(again.ok());
    // The Ref is read again after the unload and must then test as false, which shows that the
    // object was destroyed.
    Ref<GameObject> built = again.value()->loadObject("story").value();
    ASSERT_TRUE(built);
    again.value()->unload(false);
    engine.step(1.0 / 60);
    EXPECT_FALSE(built);
    // Unloading the second bundle must not touch the object kept from the first.
    EXPECT_TRUE(scene().findByName("english_vo", true));
}

TEST_F(DesktopBundleServiceTest, DamagedBundlesGiveAClearErrorAndLeaveNothingBehind) {
    auto good = testing::clipBundleBytes("pack");
    auto truncated =
        std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    auto flipped = good;
    // XOR with a nonzero mask changes the byte whatever its value was, so this case can never
    // equal the good archive.
    flipped[flipped.size() / 3] ^= 0x5a;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {{"empty", {}},
                          {"not an archive", {'h', 'e', 'l', 'l', 'o'}},
                          {"truncated", truncated},
                          {"a changed byte", flipped}};
    // The name handed to openBytes must appear in each message, even for input such as the empty
    // one that holds no name to read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BundleOpenResult opened = await(bundles.openBytes(c.bytes, "pack"));
        EXPECT_FALSE(opened.ok());
        EXPECT_NE(opened.error().message.find("bundle 'pack'"), std::string::npos) << opened.error().message;
    }
    BundleOpenResult missing = await(bundles.openFile((folder / "nothing").string()));
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error().message.empty());
}

TEST_F(DesktopBundleServiceTest, ObjectsThatCannotBeBuiltGiveTheirErrorAndLeaveNothingBehind) {
    auto withPrefab = bundleWithPrefabText;
    // 2000 opening brackets and as many closing ones are balanced, valid JSON, so the expected
    // refusal is about depth and not about syntax.
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string object;
        std::string error;
    };
    // Each case gives a piece of text that its error must contain, so failing for another reason
    // does not pass. The first case asks a good bundle for a wrong name; the others ask for the
    // right name with a bad prefab.
    const Case cases[] = {
        {"no such object", testing::clipBundleBytes("pack"), "other", "no such object"},
        {"an unknown class",
         withPrefab(
             R"({"format":"brindle-scene","version":1,"objects":[{"name":"pack","components":[{"type":"Shell"}]}]})"),
         "pack", "Shell"},
        {"a clip not in the bundle",
         withPrefab(
             R"({"format":"brindle-scene","version":1,"objects":[{"name":"pack","components":[{"type":"Clips","fields":{"Clip":"clips/gone.wav"}}]}]})"),
         "pack", "clips/gone.wav"},
        {"a path out of the bundle",
         withPrefab(
             R"({"format":"brindle-scene","version":1,"objects":[{"name":"pack","components":[{"type":"Clips","fields":{"Clip":"../clips/pack.wav"}}]}]})"),
         "pack", "../clips/pack.wav"},
        {"nesting too deep", withPrefab(deep), "pack", "nests deeper"},
        {"a name that is not a string",
         withPrefab(R"({"format":"brindle-scene","version":1,"objects":[{"name":5}]})"), "pack",
         "\"name\" must be a string"},
        {"not JSON", withPrefab("{\"objects\": ["), "pack", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BundleOpenResult opened = await(bundles.openBytes(c.bytes, "pack"));
        // Opening has to succeed even with a bad prefab; the error belongs to the loadObject call
        // that follows.
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        Result<GameObject*> built = opened.value()->loadObject(c.object);
        EXPECT_FALSE(built.ok());
        EXPECT_NE(built.error().message.find(c.error), std::string::npos) << built.error().message;
        // A frame is stepped before the lookup, so that an object left over from the failed build
        // would be found in the running scene.
        engine.step(1.0 / 60);
        EXPECT_EQ(scene().findByName("pack", true), nullptr);
    }
}

TEST_F(DesktopBundleServiceTest, ADownloadThatFailsNamesTheUrlWithoutItsSignature) {
    // Nothing is expected to listen on this port, so the download fails. The message must keep the
    // URL up to the query, and the signature value must not appear in it.
    BundleOpenResult opened =
        await(bundles.openUrl("http://127.0.0.1:1/store/vo/english_vo?expires=1&signature=feedface"));
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.error().message.find("http://127.0.0.1:1/store/vo/english_vo"), std::string::npos)
        << opened.error().message;
    EXPECT_EQ(opened.error().message.find("feedface"), std::string::npos) << opened.error().message;
}

}  // namespace
}  // namespace brindle
