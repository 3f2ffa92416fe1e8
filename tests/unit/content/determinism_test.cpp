/*
 * Runs the content generators twice on the same input and compares the results byte for byte, so
 * output that varies from run to run fails here. One test writes a character's model, card and
 * page relief into two temporary folders and compares a list of the files; the other encodes one
 * generated clip twice in memory.
 */
#include <gtest/gtest.h>

#include "content_gen/card_renderer.hpp"
#include "content_gen/file_io.hpp"
#include "content_gen/model_writer.hpp"
#include "content_gen/page_relief.hpp"
#include "content_gen/vorbis_encoder.hpp"
#include "content_gen/wav_file.hpp"

#include "temporary_folder.hpp"

namespace brindle::content {
namespace {

const std::filesystem::path kSource = BRINDLE_CONTENT_SOURCE_DIR;

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) {
    auto bytes = readBinaryFile(path);
    // A file that cannot be read is reported here and comes back as an empty vector. Two missing
    // files would then compare equal, which is why the caller also checks that the first is not
    // empty.
    EXPECT_TRUE(bytes.ok()) << bytes.error().message;
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

TEST(Determinism, GeneratingACharacterTwiceGivesTheSameBytes) {
    auto characters = loadCharacterCatalog(kSource / "characters.json");
    ASSERT_TRUE(characters.ok()) << characters.error().message;
    // Index 3 is the character whose files carry the 03_chef prefix listed below.
    const CharacterDefinition& chef = characters.value().at(3);
    TemporaryFolder first("brindle-content-a"), second("brindle-content-b");
    for (const auto* folder : {&first, &second}) {
        ASSERT_TRUE(writeCharacterModel(chef, folder->path()).ok());
        ASSERT_TRUE(writeCardImage(chef, folder->path()).ok());
        ASSERT_TRUE(writePageRelief(chef, folder->path()).ok());
    }
    for (const std::string file :
         {"models/03_chef/body.obj", "models/03_chef/arm_r.obj", "models/03_chef/palette.png",
          "models/03_chef/anim2.json", "models/03_chef/idle.json", "models/03_chef/model.json",
          "cards/03_chef.png", "pages/03_chef_model.obj"}) {
        const auto a = bytesOf(first.path() / file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, bytesOf(second.path() / file)) << file;
    }
}

TEST(Determinism, EncodingAClipTwiceGivesTheSameBytes) {
    PcmClip tone{22050, 1, {}};
    // A sawtooth worked out from the index alone, from -1000 to 999: sample 0 is -1000 and sample
    // 1 is -963. It needs no input file and is the same on each run.
    for (int i = 0; i < 22050; ++i) tone.samples.push_back(static_cast<std::int16_t>((i * 37 % 2000) - 1000));
    auto a = encodeVorbis(tone, 1234), b = encodeVorbis(tone, 1234);
    ASSERT_TRUE(a.ok()) << a.error().message;
    ASSERT_TRUE(b.ok()) << b.error().message;
    EXPECT_EQ(a.value(), b.value());
    // An Ogg stream starts with these four bytes, so two equal but malformed results do not pass.
    EXPECT_EQ(std::string(a.value().begin(), a.value().begin() + 4), "OggS");
}

}  // namespace
}  // namespace brindle::content
