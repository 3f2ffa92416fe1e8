/*
 * Packs the sample voice pack in memory with buildBundle and on disk with writeBundleFile, and
 * expects the same bytes from both. Each refusal starts from a fresh copy of that good source with
 * one thing altered, and is recognised by a fragment of the error text.
 */
#include "desktop/backends/bundle/bundle_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "bundle_fixtures.hpp"

namespace brindle::bundle {
namespace {

using testing::bytesOf;

TEST(BundleWriter, WritesTheSameBytesForTheSameContent) {
    // The two sources are built separately, so the output may depend only on their content and not
    // on anything that varies between calls.
    const auto first = buildBundle(testing::voicePackSource());
    const auto second = buildBundle(testing::voicePackSource());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.value(), second.value());
}

TEST(BundleWriter, ReplacesTheTargetFileAndLeavesNoTemporaryBehind) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "bundle_writer_atomic";
    // A file left by an earlier run would upset the count of directory entries below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto target = folder / "english_vo";
    // The unnamed stream is closed at the end of this statement, so the old content is on disk
    // before the bundle is written over it.
    std::ofstream(target) << "an older, broken download";

    ASSERT_TRUE(writeBundleFile(testing::voicePackSource(), target));
    // The one entry allowed is the target itself; a leftover temporary would make it two.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::ifstream in(target, std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    EXPECT_EQ(written, buildBundle(testing::voicePackSource()).value());
}

TEST(BundleWriter, ReportsAnUnwritableTarget) {
    const auto status = writeBundleFile(testing::voicePackSource(), "/nonexistent-folder/english_vo");
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().describe().find("/nonexistent-folder/english_vo"), std::string::npos);
}

TEST(BundleWriter, RefusesContentTheReaderWouldRefuse) {
    struct Case {
        const char* what;
        BundleSource source;
        const char* message;
    };
    // Returns a new source on each call, so a change made for one case cannot reach another.
    auto source = [] { return testing::voicePackSource(); };
    auto noObjects = source();
    noObjects.objects.clear();
    auto missingPrefab = source();
    missingPrefab.objects[0].prefab = "absent.json";
    auto badPrefab = source();
    badPrefab.files["english_vo.json"] = bytesOf("{not json");
    auto badPath = source();
    badPath.files["../escape.ogg"] = bytesOf("x");
    auto reserved = source();
    reserved.files["manifest.json"] = bytesOf("{}");
    auto twice = source();
    // Pushing an element of the same vector is allowed by the standard library, even when the
    // vector has to grow.
    twice.objects.push_back(twice.objects[0]);
    const Case cases[] = {
        {"no objects", noObjects, "names no objects"},
        {"missing prefab", missingPrefab, "not among the files"},
        {"prefab not json", badPrefab, "not valid JSON"},
        {"traversal", badPath, "'..' segment"},
        {"reserved name", reserved, "reserved for the manifest"},
        {"object twice", twice, "listed twice"},
    };
    for (const Case& c : cases) {
        const auto bytes = buildBundle(c.source);
        ASSERT_FALSE(bytes) << c.what;
        EXPECT_NE(bytes.error().describe().find(c.message), std::string::npos)
            << c.what << ": " << bytes.error().describe();
    }
}

}  // namespace
}  // namespace brindle::bundle
