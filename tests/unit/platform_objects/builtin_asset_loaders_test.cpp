#include "platform/builtin_asset_loaders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/animator_controller.hpp"
#include "platform/asset_database.hpp"
#include "platform/font.hpp"
#include "platform/material.hpp"
#include "platform/mesh.hpp"
#include "platform/sprite.hpp"

namespace brindle {
namespace {

class MemorySource final : public AssetSource {
  public:
    std::map<std::string, std::string> files;
    // A path that is not in the map gives nullopt, whereas an empty file gives an empty vector.
    // The loaders report the two differently.
    std::optional<std::vector<uint8_t>> readBytes(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return std::vector<uint8_t>(it->second.begin(), it->second.end());
    }
    std::string describe() const override { return "memory"; }
};

// "Decodes" any file to a 4x2 picture whose top row is red and bottom row blue.
class FakeCodec final : public ImageCodec {
  public:
    Result<Image> decode(const std::vector<uint8_t>& bytes, const ImageBudget&) override {
        if (bytes.empty()) return Error{"empty picture"};
        Image image{4, 2, 4, {}};
        // Pixels are written row by row from the top: the first four make the red row, the next
        // four the blue one.
        for (int i = 0; i < 8; ++i) {
            bool top = i < 4;
            image.pixels.insert(image.pixels.end(), {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255), 255});
        }
        return image;
    }
    std::vector<uint8_t> encodePng(const Image&) override { return {}; }
    std::vector<uint8_t> encodeJpeg(const Image&, int) override { return {}; }
};

class BuiltinAssetLoaders : public ::testing::Test {
  protected:
    void SetUp() override {
        source.files = {
            {"cards/00.png", "png"},
            {"cards/empty.png", ""},
            {"models/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
            {"models/bad.obj", "v 0 0 0\nf 1 2 3\n"},
            {"materials/card.mat.json", R"({"shader": "dobelSided", "textures": {"_MainTex": "cards/00.png"},
                                            "colors": {"_Color": [1, 0.5, 0]}, "floats": {"_Gloss": 0.25}})"},
            {"anims/anim2.anim.json", R"({"name": "anim2", "length": 2, "wrap": "loop", "tracks": []})"},
            {"anims/rec.controller.json",
             R"({"states": [{"name": "Idle", "clip": "anims/anim2.anim.json"}]})"},
            {"ui/half.sprite.json", R"({"texture": "cards/00.png", "rect": [0, 0, 2, 2], "pivot": [0, 0]})"},
        };
        registerBuiltinAssetLoaders(db);
        registerTextureLoader(db, codec);
    }
    // The type T selects the loader, and value is either a path or an inline description. Returns
    // null on failure and leaves the reason in error, which the assertions print. An asset of
    // another type than T also gives null, but with an empty error.
    template <class T>
    std::shared_ptr<T> load(const nlohmann::json& value) {
        AssetResult loaded = db.load(std::type_index(typeid(T)), value, source);
        error = loaded ? "" : loaded.error().message;
        return loaded ? std::dynamic_pointer_cast<T>(loaded.value()) : nullptr;
    }

    // Declared before db, as is codec, so both outlive the database.
    MemorySource source;
    FakeCodec codec;
    AssetDatabase db;
    std::string error;
};

TEST_F(BuiltinAssetLoaders, LoadEachKindFromAFileOrAnInlineDescription) {
    auto material = load<Material>("materials/card.mat.json");
    ASSERT_TRUE(material) << error;
    EXPECT_EQ(material->shaderName(), "dobelSided");
    // The file gives three numbers, and alpha is filled in as 1.
    EXPECT_EQ(material->color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(material->getFloat("_Gloss"), 0.25f);
    auto picture = std::dynamic_pointer_cast<Texture2D>(material->mainTexture());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPixel(0, 1), (Color32{255, 0, 0, 255})) << "the top row is the last in memory";
    // The material's texture entry and this direct load use the same path and must share one
    // object.
    EXPECT_EQ(load<Texture2D>("cards/00.png"), picture) << "one texture for one path";

    auto inlineMaterial = load<Material>(nlohmann::json::parse(R"({"shader": "Unlit/Texture"})"));
    ASSERT_TRUE(inlineMaterial) << error;
    EXPECT_EQ(inlineMaterial->shaderName(), "Unlit/Texture");

    auto mesh = load<Mesh>("models/tri.obj");
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->triangleCount(), 1);
    // The ground quad: two triangles wound the same way, covering it, with uv spanning it.
    auto quad = load<Mesh>(nlohmann::json::parse(R"({"primitive": "groundQuad"})"));
    ASSERT_TRUE(quad) << error;
    ASSERT_EQ(quad->triangleCount(), 2);
    // The y part of each triangle's cross product, which is twice its signed area seen from above.
    // Both halves of a 1 x 1 quad give a size of 1, and equal signs mean equal winding.
    float turn[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        const auto corner = [&](int k) {
            // Triangle t owns the indices 3t to 3t + 2, which lead to its corner positions.
            return quad->positions()[quad->indices()[static_cast<size_t>(3 * t + k)]];
        };
        turn[t] = Vec3::cross(corner(1) - corner(0), corner(2) - corner(0)).y;
    }
    EXPECT_FLOAT_EQ(turn[0], turn[1]) << "each triangle is half the quad, wound the same way";
    EXPECT_FLOAT_EQ(std::abs(turn[0]), 1.0f);
    for (size_t i = 0; i < 4; ++i) {
        // Positions run from -0.5 to 0.5 around the centre, so adding 0.5 gives uv from 0 to 1.
        EXPECT_FLOAT_EQ(quad->uv()[i].x, quad->positions()[i].x + 0.5f);
        EXPECT_FLOAT_EQ(quad->uv()[i].y, quad->positions()[i].z + 0.5f);
    }

    auto controller = load<AnimatorController>("anims/rec.controller.json");
    ASSERT_TRUE(controller) << error;
    ASSERT_TRUE(controller->states[0].clip);
    // The state names its clip by path, and the controller's loader fetches it from the same
    // source.
    EXPECT_EQ(controller->states[0].clip->name(), "anim2");
    EXPECT_EQ(controller->states[0].clip->wrapMode(), AnimationWrapMode::Loop);

    auto whole = load<Sprite>("cards/00.png");
    ASSERT_TRUE(whole) << error;
    // A sprite made straight from a picture covers all of its 4 x 2 pixels.
    EXPECT_EQ(whole->rect(), (Rect{0, 0, 4, 2}));
    auto half = load<Sprite>("ui/half.sprite.json");
    ASSERT_TRUE(half) << error;
    // The rect takes 2 of 4 pixels across and 2 of 2 up, hence 0.5 by 1.
    EXPECT_EQ(half->uvRect(), (Rect{0, 0, 0.5f, 1}));

    auto family = load<Font>("Noto Sans");
    ASSERT_TRUE(family) << error;
    EXPECT_EQ(family->family(), "Noto Sans");
    // This path is not among the files above, so loading a font does not depend on reading it
    // here. The family comes from the file name without folder and extension.
    auto file = load<Font>("fonts/Brindle.ttf");
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->family(), "Brindle");
    EXPECT_EQ(file->file(), "fonts/Brindle.ttf");

    // Asked for as the base type Texture, a description with a size gives a RenderTexture. Depth
    // is not mentioned and becomes 0.
    auto target = load<Texture>(nlohmann::json::parse(R"({"width": 64, "height": 32})"));
    auto renderTexture = std::dynamic_pointer_cast<RenderTexture>(target);
    ASSERT_TRUE(renderTexture) << error;
    EXPECT_EQ(renderTexture->width(), 64);
    EXPECT_EQ(renderTexture->depthBits(), 0);
}

TEST_F(BuiltinAssetLoaders, RefuseBrokenAssetsWithTheReason) {
    using nlohmann::json;
    // The error is a fragment of the expected message. Where one asset refers to another, the
    // message has to lead to the inner one, as in state 0: clip: and then the path.
    struct Case {
        std::type_index type;
        json value;
        const char* error;
    } cases[] = {
        {typeid(Material), json::parse(R"({"shader": "Nope"})"), "unknown shader 'Nope'"},
        {typeid(Material),
         json::parse(R"({"shader": "Standard", "textures": {"_MainTex": "cards/missing.png"}})"),
         "'cards/missing.png': not found"},
        {typeid(Mesh), "models/bad.obj", "'models/bad.obj': line 2"},
        {typeid(Mesh), "models/tri.txt", "meshes load from .obj files"},
        {typeid(Mesh), json::parse(R"({"primitive": "cube"})"), "an inline mesh is"},
        {typeid(Texture2D), "cards/empty.png", "empty picture"},
        {typeid(RenderTexture), json::parse(R"({"width": 0, "height": 4})"), "\"width\" and \"height\""},
        {typeid(AnimatorController), json::parse(R"({"states": [{"name": "A", "clip": "anims/none.json"}]})"),
         "state 0: clip: 'anims/none.json': not found"},
    };
    for (const Case& c : cases) {
        AssetResult loaded = db.load(c.type, c.value, source);
        EXPECT_FALSE(loaded) << c.error;
        EXPECT_NE(loaded.error().message.find(c.error), std::string::npos) << loaded.error().message;
    }
}

// The bytes of a PNG as far as the loader reads them without decoding: the signature, an IHDR
// chunk with the size, and the end chunk (checksums are the decoder's business).
std::string pngBytes(uint32_t width, uint32_t height, bool whole = true) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    const auto put32 = [&bytes](uint32_t v) {
        // Most significant byte first, the byte order PNG uses for its numbers.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    // The length of the IHDR data: two sizes of 4 bytes and the 5 bytes after them.
    put32(13);
    bytes += "IHDR";
    put32(width);
    put32(height);
    // The explicit length is needed because the data contains zero bytes, at the first of which a
    // plain literal would end.
    bytes += std::string("\x08\x06\x00\x00\x00", 5);
    put32(0);
    // Without the end chunk the file counts as cut off, and the loader decodes it at once instead
    // of later.
    if (whole) {
        put32(0);
        bytes += "IEND";
        put32(0);
    }
    return bytes;
}

// Decodes a file to the size its header names, every pixel green, and counts the decodes; a
// file whose name in the header is 1 x 1 "decodes" to 2 x 2, as a damaged file might.
class HeaderSizedCodec final : public ImageCodec {
  public:
    int decodes = 0;
    Result<Image> decode(const std::vector<uint8_t>& bytes, const ImageBudget&) override {
        ++decodes;
        // The height is read from bytes 20 to 23, so a shorter file cannot be read.
        if (bytes.size() < 24) return Error{"not a picture"};
        const auto at = [&bytes](size_t i) {
            // Widened to unsigned before the shift, since a high byte moved up by 24 could
            // overflow an int.
            return static_cast<int>((uint32_t{bytes[i]} << 24) | (uint32_t{bytes[i + 1]} << 16) |
                                    (uint32_t{bytes[i + 2]} << 8) | uint32_t{bytes[i + 3]});
        };
        // The signature takes 8 bytes and the chunk's length and name 4 each, so the width starts
        // at 16 and the height at 20.
        int width = at(16), height = at(20);
        if (width == 1 && height == 1) width = height = 2;
        Image image{width, height, 4, {}};
        for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {0, 255, 0, 255});
        return image;
    }
    std::vector<uint8_t> encodePng(const Image&) override { return {}; }
    std::vector<uint8_t> encodeJpeg(const Image&, int) override { return {}; }
};

TEST(TextureLoader, AWholePngIsDecodedWhenItsPixelsAreFirstUsed) {
    // The 2600 x 20 picture is known as 650 x 5, both sides halved twice, before anything is
    // decoded. The 1 x 1 file decodes to 2 x 2, which does not match its header: the texture keeps
    // its size, reads as transparent black and does not try again.
    struct Case {
        const char* label;
        std::string bytes;
        int width, height;  // as known at load
        bool deferred;      // no decode at load
        Color32 pixel;      // (0, 0) once used
        int decodesAfterUse;
    } cases[] = {
        {"a whole PNG", pngBytes(6, 3), 6, 3, true, {0, 255, 0, 255}, 1},
        {"a print-size PNG, halved", pngBytes(2600, 20), 650, 5, true, {0, 255, 0, 255}, 1},
        {"a cut-off PNG, decoded at once", pngBytes(6, 3, false), 6, 3, false, {0, 255, 0, 255}, 1},
        {"a PNG decoding to another size", pngBytes(1, 1), 1, 1, true, {0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        // Source, codec and database are new for each case. The path is the same throughout, so a
        // shared database could return the texture of the case before, and the decode count has to
        // start at 0.
        MemorySource source;
        source.files["pages/p.png"] = c.bytes;
        HeaderSizedCodec codec;
        AssetDatabase db;
        registerTextureLoader(db, codec);
        auto texture = db.load<Texture2D>("pages/p.png", source);
        ASSERT_TRUE(texture) << c.label << ": " << texture.error().message;
        const std::shared_ptr<Texture2D>& t = texture.value();
        EXPECT_EQ(t->width(), c.width) << c.label;
        EXPECT_EQ(t->height(), c.height) << c.label;
        // Reading width and height above must not have set off the decode.
        EXPECT_EQ(t->decodePending(), c.deferred) << c.label;
        EXPECT_EQ(codec.decodes, c.deferred ? 0 : 1) << c.label;
        // Must be taken before getPixel, which is the first use and runs a pending decode.
        const uint32_t revision = t->revision();
        EXPECT_EQ(t->getPixel(0, 0), c.pixel) << c.label;
        // The pixel count fits the size given at load, also when the decoder delivers a larger
        // picture.
        EXPECT_EQ(t->memoryPixels().size(), static_cast<size_t>(c.width * c.height)) << c.label;
        EXPECT_EQ(t->revision(), revision) << c.label << ": decoding is no change of contents";
        EXPECT_FALSE(t->decodePending()) << c.label;
        // One more read of the whole picture, to show that the decoded pixels are kept.
        t->getPixels32();
        EXPECT_EQ(codec.decodes, c.decodesAfterUse) << c.label << ": decoded once";
    }
}

TEST(TextureLoader, NewContentsBeforeTheFirstUseAreKeptAndTheFileIsNeverDecoded) {
    MemorySource source;
    source.files["pages/p.png"] = pngBytes(2, 1);
    HeaderSizedCodec codec;
    AssetDatabase db;
    registerTextureLoader(db, codec);
    auto texture = db.load<Texture2D>("pages/p.png", source);
    ASSERT_TRUE(texture) << texture.error().message;
    // Two colours fill the whole 2 x 1 picture, so nothing is left that the file would have to
    // supply.
    texture.value()->setPixels32({Color32{1, 2, 3, 4}, Color32{5, 6, 7, 8}});
    EXPECT_EQ(texture.value()->getPixel(1, 0), (Color32{5, 6, 7, 8}));
    // Still 0 after a read: setting the pixels has cancelled the pending decode instead of being
    // overwritten by it.
    EXPECT_EQ(codec.decodes, 0);
}

}  // namespace
}  // namespace brindle
