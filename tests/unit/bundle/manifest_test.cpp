/*
 * Feeds hand-written JSON to parseManifest and checks either the parsed result or the reason for
 * refusal. The documents are glued together from two helpers that insert raw text, so a case can
 * put a wrong type or value in one place and leave the rest well formed. A last test covers the
 * choice of asset kind by file extension.
 */
#include "desktop/backends/bundle/manifest.hpp"

#include <gtest/gtest.h>

namespace brindle::bundle {
namespace {

// Has the form of a SHA-256 in hex, 64 digits. That is enough here, because parseManifest gets
// only the text and has no file content to compare it with.
constexpr const char* kSha = "0000000000000000000000000000000000000000000000000000000000000000";

// Both arguments are pasted in as JSON, without quoting, so that a case can pass "{}" where an
// array belongs.
std::string manifestWith(const std::string& objects, const std::string& assets) {
    return std::string(R"({"format":"brindle-bundle","version":1,"name":"pack","objects":)") + objects +
           R"(,"assets":)" + assets + "}";
}

// The size is a string that goes in without quotes, which lets a case write -1, a value an
// unsigned parameter could not carry.
std::string asset(const std::string& path, const std::string& kind, const std::string& size = "1",
                  const std::string& sha = kSha) {
    return std::string(R"({"path":")") + path + R"(","kind":")" + kind + R"(","size":)" + size +
           R"(,"sha256":")" + sha + R"("})";
}

TEST(Manifest, ParsesWhatItPrints) {
    const std::string text = manifestWith(
        R"([{"name":"pack","prefab":"p.json","assets":["a.ogg"]}])",
        std::string("[") + asset("p.json", "prefab") + "," + asset("a.ogg", "audio", "12") + "]");
    const auto manifest = parseManifest(text, "pack", {});
    ASSERT_TRUE(manifest) << manifest.error().describe();
    EXPECT_EQ(manifest.value().objects.at(0).assets, std::vector<std::string>{"a.ogg"});
    EXPECT_EQ(manifest.value().findAsset("a.ogg")->size, 12u);
    const auto again = parseManifest(manifestToJson(manifest.value()), "pack", {});
    ASSERT_TRUE(again);
    // Compares printed text instead of the structures: parsing what was printed and printing it
    // again must change nothing.
    EXPECT_EQ(manifestToJson(again.value()), manifestToJson(manifest.value()));
}

TEST(Manifest, RefusesMalformedDocumentsWithAReason) {
    const std::string prefab = asset("p.json", "prefab");
    const std::string object = R"([{"name":"pack","prefab":"p.json"}])";
    struct Case {
        std::string text;
        const char* message;
    };
    // A version given as the string "1" is refused like a wrong number. A prefab must be listed
    // with the kind prefab, so naming the listed audio file a.ogg is refused as well. Duplicates
    // are refused among both assets and objects.
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {R"({"format":"zip","version":1})", "\"format\""},
        {R"({"format":"brindle-bundle","version":2})", "\"version\""},
        {R"({"format":"brindle-bundle","version":"1"})", "\"version\""},
        {R"({"format":"brindle-bundle","version":1,"name":"","objects":[],"assets":[]})", "\"name\""},
        {manifestWith(object, "{}"), "\"assets\" is not an array"},
        {manifestWith("{}", std::string("[") + prefab + "]"), "\"objects\" is not an array"},
        {manifestWith(object, std::string("[") + asset("p.json", "script") + "]"), "unknown \"kind\""},
        {manifestWith(object, std::string("[") + asset("p.json", "prefab", "-1") + "]"), "unsigned \"size\""},
        {manifestWith(object, std::string("[") + asset("p.json", "prefab", "1", "ABC") + "]"), "\"sha256\""},
        {manifestWith(object, std::string("[") + asset("../p.json", "prefab") + "]"), "'..'"},
        {manifestWith(object, std::string("[") + prefab + "," + prefab + "]"), "listed twice"},
        {manifestWith(R"([{"name":"pack","prefab":"a.ogg"}])",
                      std::string("[") + prefab + "," + asset("a.ogg", "audio") + "]"),
         "not a listed prefab"},
        {manifestWith(R"([{"name":"pack","prefab":"p.json","assets":["x.ogg"]}])",
                      std::string("[") + prefab + "]"),
         "not listed"},
        {manifestWith(R"([{"name":"pack","prefab":"p.json"},{"name":"pack","prefab":"p.json"}])",
                      std::string("[") + prefab + "]"),
         "listed twice"},
    };
    for (const Case& c : cases) {
        const auto manifest = parseManifest(c.text, "pack", {});
        ASSERT_FALSE(manifest) << c.text;
        // The error names the manifest itself even when the fault lies in a path inside it, such
        // as "../p.json".
        EXPECT_EQ(manifest.error().entry, "manifest.json");
        EXPECT_NE(manifest.error().message.find(c.message), std::string::npos)
            << c.text << " -> " << manifest.error().message;
    }
}

TEST(Manifest, GivesEachFileTheKindItsExtensionNames) {
    // The upper-case extension must count like the lower-case one.
    EXPECT_EQ(assetKindForPath("clips/0.OGG"), AssetKind::Audio);
    EXPECT_EQ(assetKindForPath("clips/0.wav"), AssetKind::Audio);
    EXPECT_EQ(assetKindForPath("thumb/a.jpeg"), AssetKind::Image);
    EXPECT_EQ(assetKindForPath("models/fox.obj"), AssetKind::Mesh);
    // A path alone never gives Prefab here; that kind depends on an object naming the file.
    EXPECT_EQ(assetKindForPath("data/texts.json"), AssetKind::Json);
    EXPECT_EQ(assetKindForPath("README"), AssetKind::Other);
}

}  // namespace
}  // namespace brindle::bundle
