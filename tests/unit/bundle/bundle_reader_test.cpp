/*
 * Opens bundles from bytes and from disk and checks both what a good one gives back and why a bad
 * one is turned down. Good archives come from buildBundle or writeBundleFile on the sample voice
 * pack. Broken ones are put together entry by entry with rawArchive, which calls buildZip directly
 * instead of going through buildBundle. Refusals are told apart by the error's bundle, entry and
 * message fields, so an archive refused for an unintended reason does not pass as a success.
 */
#include "desktop/backends/bundle/bundle_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "bundle_fixtures.hpp"

namespace brindle::bundle {
namespace {

using testing::bytesOf;
using testing::consistentEntries;
using testing::manifestFor;
using testing::rawArchive;
using testing::RawEntry;
using testing::textOf;

TEST(BundleReader, ReadsBackWhatTheWriterPacked) {
    const BundleSource source = testing::voicePackSource();
    const auto bytes = buildBundle(source);
    ASSERT_TRUE(bytes) << bytes.error().describe();

    const auto bundle = Bundle::openBytes(bytes.value(), "english_vo");
    ASSERT_TRUE(bundle) << bundle.error().describe();
    EXPECT_EQ(bundle.value().name(), "english_vo");
    EXPECT_EQ(bundle.value().objectNames(), std::vector<std::string>{"english_vo"});
    const auto prefab = bundle.value().prefabJson("english_vo");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab.value(), textOf(source.files.at("english_vo.json")));
    // The source also holds images/unused.png, which the prefab never mentions, so an unreferenced
    // file has to be packed and readable too.
    for (const auto& [path, content] : source.files) {
        const auto asset = bundle.value().assetBytes(path);
        ASSERT_TRUE(asset) << path;
        // With both end iterators given, std::equal also fails when the lengths differ, so a cut
        // or padded asset is noticed.
        EXPECT_TRUE(std::equal(asset.value().begin(), asset.value().end(), content.begin(), content.end()))
            << path;
    }
}

TEST(BundleReader, ListsTheAssetsEachPrefabRefersTo) {
    const auto bytes = buildBundle(testing::voicePackSource());
    const auto bundle = Bundle::openBytes(bytes.value(), "english_vo");
    ASSERT_TRUE(bundle);
    const BundleObject* object = bundle.value().manifest().findObject("english_vo");
    ASSERT_NE(object, nullptr);
    // The prefab mentions the title clip before the narration, yet the list is expected in path
    // order. The unused image is absent because nothing in the prefab names it.
    EXPECT_EQ(object->assets, (std::vector<std::string>{"clips/0_desc.wav", "clips/0_title.ogg"}));
    EXPECT_EQ(bundle.value().manifest().findAsset("clips/0_title.ogg")->kind, AssetKind::Audio);
    // The .json extension alone would give AssetKind::Json; being named as an object's prefab is
    // what makes this entry a Prefab.
    EXPECT_EQ(bundle.value().manifest().findAsset("english_vo.json")->kind, AssetKind::Prefab);
}

TEST(BundleReader, OpensAFileAndLabelsErrorsWithItsName) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "bundle_reader_file";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(writeBundleFile(testing::voicePackSource(), folder / "english_vo"));
    const auto bundle = Bundle::openFile(folder / "english_vo");
    ASSERT_TRUE(bundle) << bundle.error().describe();
    // No label is passed to openFile, unlike openBytes; the expected one is the last component of
    // the path, without its folder.
    EXPECT_EQ(bundle.value().label(), "english_vo");

    const auto missing = bundle.value().assetBytes("clips/none.ogg");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().describe(),
              "bundle 'english_vo': entry 'clips/none.ogg': is not an asset of this bundle");
    EXPECT_FALSE(bundle.value().prefabJson("no_such_object"));
    // The manifest is an entry of the archive but not one of its assets, so asking for it by path
    // fails like an unknown name.
    EXPECT_FALSE(bundle.value().assetBytes("manifest.json"));
    EXPECT_FALSE(Bundle::openFile(folder / "absent"));
}

TEST(BundleReader, RefusesANonZipAndATruncatedArchive) {
    const auto notZip = Bundle::openBytes(bytesOf("<html>503 Service Unavailable</html>"), "story_1");
    ASSERT_FALSE(notZip);
    EXPECT_NE(notZip.error().describe().find("bundle 'story_1': is not a readable zip archive"),
              std::string::npos);

    auto bytes = buildBundle(testing::voicePackSource()).value();
    // The cuts go from ten bytes short to nothing at all. A zip ends with a directory record of at
    // least 22 bytes, so even the mildest cut runs into it.
    for (const std::size_t keep : {bytes.size() - 10, bytes.size() / 2, std::size_t{30}, std::size_t{0}}) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        const auto truncated = Bundle::openBytes(cut, "english_vo");
        ASSERT_FALSE(truncated) << keep;
        EXPECT_EQ(truncated.error().bundle, "english_vo");
    }
}

TEST(BundleReader, RefusesAnEntryWhoseStoredBytesWereDamaged) {
    auto bytes = buildBundle(testing::voicePackSource()).value();
    // The clip is stored uncompressed, so its bytes can be found and altered in place.
    const std::string clip = "OggS fake title clip";
    const auto at = std::search(bytes.begin(), bytes.end(), clip.begin(), clip.end());
    // Stops the test if the clip's plain bytes are not found, since the write below would
    // otherwise go past the end of the vector.
    ASSERT_NE(at, bytes.end());
    // Offset 5 is the "f" of "fake", which becomes "F". The length stays the same, so the damage
    // shows only in the content.
    at[5] ^= 0x20;
    const auto bundle = Bundle::openBytes(bytes, "english_vo");
    // The damage has to be found while opening, before anyone asks for the clip.
    ASSERT_FALSE(bundle);
    EXPECT_EQ(bundle.error().entry, "clips/0_title.ogg");
}

// One archive that must be refused. The entry must match exactly and is empty when no single entry
// is to blame, while message is only a fragment looked for in the full text.
struct RefusalCase {
    const char* what;
    std::vector<RawEntry> entries;
    const char* entry;
    const char* message;
};

std::vector<RefusalCase> refusalCases() {
    // The order matters: manifestFor makes the first asset the prefab, so thing.json has to come
    // before the clip.
    const std::vector<RawEntry> good{{"thing.json", bytesOf("{}")}, {"a.ogg", bytesOf("clip")}};
    // The extra entry is added after the manifest was made, so it is also unlisted. The cases with
    // bad names still expect the complaint about the name, not the one about the manifest.
    auto withEntry = [&](RawEntry extra) {
        auto entries = consistentEntries(good);
        entries.push_back(std::move(extra));
        return entries;
    };
    // In these lists index 0 is the manifest, 1 is thing.json and 2 is a.ogg. The manifest keeps
    // describing the four bytes "clip": "CLIP" has the same size and fails on the checksum, while
    // "clip!" has five bytes and fails on the size.
    auto badChecksum = consistentEntries(good);
    badChecksum[2].bytes = bytesOf("CLIP");
    auto badSize = consistentEntries(good);
    badSize[2].bytes = bytesOf("clip!");
    auto missingAsset = consistentEntries(good);
    // Drops a.ogg, the last entry, while the manifest goes on listing it.
    missingAsset.pop_back();
    return {
        {"traversal", withEntry({"../evil.sh", bytesOf("x")}), "../evil.sh", "'..' segment"},
        {"absolute", withEntry({"/etc/cron.d/evil", bytesOf("x")}), "/etc/cron.d/evil", "absolute"},
        {"backslash", withEntry({"..\\evil", bytesOf("x")}), "..\\evil", "backslash"},
        {"unlisted", withEntry({"extra.ogg", bytesOf("x")}), "extra.ogg", "not in the manifest"},
        {"checksum", badChecksum, "a.ogg", "checksum differs"},
        {"size", badSize, "a.ogg", "size differs"},
        {"missing", missingAsset, "a.ogg", "not in the archive"},
        {"no manifest", good, "", "no manifest.json"},
        {"manifest not json",
         {{"manifest.json", bytesOf("{\"format\":")}},
         "manifest.json",
         "not valid JSON"},
    };
}

TEST(BundleReader, RefusesArchivesThatBreakTheBundleRulesNamingTheEntry) {
    for (const RefusalCase& c : refusalCases()) {
        const auto bundle = Bundle::openBytes(rawArchive(c.entries), "pack");
        ASSERT_FALSE(bundle) << c.what;
        EXPECT_EQ(bundle.error().bundle, "pack") << c.what;
        EXPECT_EQ(bundle.error().entry, c.entry) << c.what;
        EXPECT_NE(bundle.error().message.find(c.message), std::string::npos)
            << c.what << ": " << bundle.error().message;
    }
}

TEST(BundleReader, RefusesAZipBombByItsCompressionRatioBeforeInflatingIt) {
    // The manifest gives the true size and checksum of these 4,194,304 zero bytes, so the entry
    // agrees with it and the ratio is left as the reason to refuse.
    const std::vector<RawEntry> assets{{"thing.json", bytesOf("{}")},
                                       {"bomb.wav", std::vector<std::uint8_t>(4u << 20, 0)}};
    const auto bundle = Bundle::openBytes(rawArchive(consistentEntries(assets)), "pack");
    ASSERT_FALSE(bundle);
    EXPECT_EQ(bundle.error().entry, "bomb.wav");
    EXPECT_NE(bundle.error().message.find("compression ratio"), std::string::npos);
}

TEST(BundleReader, EnforcesEachConfiguredLimit) {
    const std::vector<RawEntry> assets{{"thing.json", bytesOf("{}")},
                                       {"a.wav", std::vector<std::uint8_t>(3000, 7)},
                                       {"b.wav", std::vector<std::uint8_t>(3000, 9)}};
    const auto archive = rawArchive(consistentEntries(assets));
    // The same archive must open under the default limits; otherwise the refusals below would say
    // nothing about the limit each case sets.
    ASSERT_TRUE(Bundle::openBytes(archive, "pack"));

    struct Case {
        const char* what;
        BundleLimits limits;
        const char* message;
    };
    // Limits not named in a case keep their defaults. The archive has four entries counting the
    // manifest, against a limit of 3. Each clip has 3000 bytes against 2999, and the two together
    // 6000 against 5000. The manifest passes 100 bytes on its three 64-digit checksums alone. The
    // ratio case relies on each clip being one repeated byte.
    const Case cases[] = {
        {"entries", {.maxEntries = 3}, "more than the limit"},
        {"entry size", {.maxEntryBytes = 2999}, "over the limit"},
        {"total size", {.maxTotalBytes = 5000}, "total over the limit"},
        {"archive size", {.maxArchiveBytes = archive.size() - 1}, "larger than the limit"},
        {"manifest size", {.maxManifestBytes = 100}, "over the limit"},
        {"ratio", {.maxCompressionRatio = 2.0, .ratioCheckMinBytes = 1000}, "compression ratio"},
    };
    for (const Case& c : cases) {
        const auto bundle = Bundle::openBytes(archive, "pack", c.limits);
        ASSERT_FALSE(bundle) << c.what;
        EXPECT_NE(bundle.error().message.find(c.message), std::string::npos)
            << c.what << ": " << bundle.error().message;
    }
}

}  // namespace
}  // namespace brindle::bundle
