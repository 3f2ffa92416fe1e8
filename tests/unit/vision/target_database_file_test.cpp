/*
 * Tests turning a target database into bytes and back, and its file on disk. A small database of
 * one card and one page is built once and shared; its encoding with a fixed fingerprint is read
 * back, made stale or damaged. The damage is written at fixed offsets, so these tests must change
 * along with the header layout. Refusals are told apart: Stale for other sources or another
 * version, Damaged for broken bytes, Missing for no file.
 */
#include "vision/target_database_file.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "vision/testing/procedural_targets.hpp"

namespace brindle::vision {
namespace {

constexpr std::uint64_t kFingerprint = 0x1234abcd5678ef90ull;
// The version starts at byte 8 and the checksum fills the last 8 bytes, 28 to 35, so the payload
// starts at 36.
constexpr std::size_t kHeaderBytes = 36;  // magic, version, fingerprint, payload length, checksum

// Built on first use and kept until the process ends, so the tests share one build. The lambda
// uses EXPECT because ASSERT returns without a value and would not compile where a database must
// be returned.
const TargetDatabase& smallDatabase() {
    static const TargetDatabase database = [] {
        auto built = TargetDatabase::build({testing::proceduralCard(2), testing::proceduralPage(3)});
        EXPECT_TRUE(built) << built.error().message;
        return std::move(built).value();
    }();
    return database;
}

bool samePixels(const cv::Mat& a, const cv::Mat& b) {
    // Size and type come first, since cv::norm throws on images that differ in them. NORM_INF is
    // the largest single difference, so 0 means that every pixel is equal.
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0.0;
}

// Rewrites the checksum after a change to the payload, so only the payload's own checks can refuse it.
void reseal(std::vector<std::uint8_t>& bytes) {
    // The sum covers the payload alone, so a change to the header needs no resealing.
    const std::uint64_t sum = hashBytes(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes);
    std::memcpy(bytes.data() + kHeaderBytes - 8, &sum, 8);
}

void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    // memcpy works at an offset of any alignment, and writes the value in the machine's own byte
    // order.
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(TargetDatabaseFile, ReadsBackEveryTargetAsItWasDescribed) {
    const TargetDatabase& original = smallDatabase();
    auto read = decodeTargetDatabase(encodeTargetDatabase(original, kFingerprint), kFingerprint);
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read.value().size(), original.size());
    for (std::size_t t = 0; t < original.size(); ++t) {
        const TargetModel& a = original.target(t);
        const TargetModel& b = read.value().target(t);
        EXPECT_EQ(b.name, a.name);
        // Compared without a tolerance: a number stored and read back must be the very same.
        EXPECT_EQ(b.widthMetres, a.widthMetres);
        EXPECT_EQ(b.heightOverWidth, a.heightOverWidth);
        EXPECT_EQ(b.rating.featureCount, a.rating.featureCount);
        EXPECT_EQ(b.rating.passes, a.rating.passes);
        // The halved copies are made again on reading and must match the built ones exactly.
        ASSERT_EQ(b.greyLevels.size(), a.greyLevels.size());
        for (std::size_t level = 0; level < a.greyLevels.size(); ++level)
            EXPECT_TRUE(samePixels(b.greyLevels[level], a.greyLevels[level])) << a.name << " level " << level;
        EXPECT_EQ(b.trackPoints, a.trackPoints);
        // Stops the test on a difference in count, because the loop indexes both vectors with the
        // same k.
        ASSERT_EQ(b.features.keypoints.size(), a.features.keypoints.size());
        for (std::size_t k = 0; k < a.features.keypoints.size(); ++k) {
            EXPECT_EQ(b.features.keypoints[k].pt, a.features.keypoints[k].pt);
            EXPECT_EQ(b.features.keypoints[k].octave, a.features.keypoints[k].octave);
            EXPECT_EQ(b.features.keypoints[k].class_id, a.features.keypoints[k].class_id);
        }
        EXPECT_TRUE(samePixels(b.features.descriptors, a.features.descriptors));
    }
}

TEST(TargetDatabaseFile, RefusesOtherSourcesAndOtherVersionsAsStale) {
    std::vector<std::uint8_t> bytes = encodeTargetDatabase(smallDatabase(), kFingerprint);
    // The bytes are still good here; only the fingerprint asked for differs.
    auto otherSources = decodeTargetDatabase(bytes, kFingerprint + 1);
    ASSERT_FALSE(otherSources);
    EXPECT_EQ(otherSources.error().problem, DatabaseFileProblem::Stale);

    // This overwrites the version in the header, outside the checksum's reach, so the bytes are
    // not resealed.
    putU32(bytes, 8, kTargetDatabaseFileVersion + 1);
    auto otherVersion = decodeTargetDatabase(bytes, kFingerprint);
    ASSERT_FALSE(otherVersion);
    EXPECT_EQ(otherVersion.error().problem, DatabaseFileProblem::Stale);
}

// A damaged or hostile file is refused whole, whatever part of it is wrong.
TEST(TargetDatabaseFile, RefusesDamagedFilesWithoutReadingPastThem) {
    const std::vector<std::uint8_t> good = encodeTargetDatabase(smallDatabase(), kFingerprint);
    // The payload opens with the 4-byte target count at byte 36, which puts the first target's
    // name length at byte 40.
    const std::size_t payload = kHeaderBytes;
    const std::size_t nameLength = payload + 4;  // after the target count
    const struct {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"another magic", [](auto& b) { b[0] = 'X'; }},
        {"truncated", [](auto& b) { b.resize(b.size() - 100); }},
        {"a flipped feature bit", [](auto& b) { b[b.size() - 7] ^= 0x10; }},
        {"bytes appended", [](auto& b) { b.push_back(0); }},
        {"a huge target count", [&](auto& b) { putU32(b, payload, 0xffffffffu), reseal(b); }},
        {"more targets than held", [&](auto& b) { putU32(b, payload, 3), reseal(b); }},
        {"fewer targets than held", [&](auto& b) { putU32(b, payload, 1), reseal(b); }},
        {"a huge name", [&](auto& b) { putU32(b, nameLength, 0x7fffffffu), reseal(b); }},
        {"an empty name",
         [&](auto& b) {
             // The name's length set to 0 shifts every later field: the sizes stop making sense.
             putU32(b, nameLength, 0), reseal(b);
         }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so damages do not add up. The good bytes hold two targets: a
        // count of 3 promises one that is not there, and a count of 1 leaves the second one's
        // bytes over.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        auto read = decodeTargetDatabase(bytes, kFingerprint);
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error().problem, DatabaseFileProblem::Damaged) << c.what;
        EXPECT_FALSE(read.error().message.empty()) << c.what;
    }
}

TEST(TargetDatabaseFile, WritesAWholeFileAndReportsAMissingOne) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "targets_test.bin";
    // An earlier run may have left the file in the temporary directory, and then the first read
    // would not report it as missing.
    std::filesystem::remove(path);
    auto missing = readTargetDatabaseFile(path, kFingerprint);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().problem, DatabaseFileProblem::Missing);

    ASSERT_TRUE(writeTargetDatabaseFile(path, smallDatabase(), kFingerprint));
    // No file with the .part suffix may stay behind beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
    auto read = readTargetDatabaseFile(path, kFingerprint);
    ASSERT_TRUE(read) << read.error().message;
    // The page was given to build second, after the card, so its index is 1.
    EXPECT_EQ(read.value().find("Page_03"), std::optional<std::size_t>(1));
}

}  // namespace
}  // namespace brindle::vision
