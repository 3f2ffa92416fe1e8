/*
 * Turns asset requests, either a path or an inline JSON value, into objects of the model, with one
 * loader function per type registered in the database. Most loaders get their JSON through
 * describedAsJson(), check it, and build the object; assets that refer to others go back to the
 * database through loadNested(). Errors travel as results, and failure() puts the path in front.
 * Texture2D is registered separately because it needs a codec, and sprites, plain textures and
 * material pictures depend on that registration.
 */
#include "platform/builtin_asset_loaders.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/image_structure.hpp"
#include "base/json/json_parse.hpp"
#include "platform/animation_clip.hpp"
#include "platform/animator_controller.hpp"
#include "platform/asset_database.hpp"
#include "platform/font.hpp"
#include "platform/image_codec.hpp"
#include "platform/image_halving.hpp"
#include "platform/material.hpp"
#include "platform/obj_mesh_loader.hpp"
#include "platform/sprite.hpp"
#include "platform/texture.hpp"

namespace brindle {

namespace {

using nlohmann::json;

constexpr int kMaxRenderTextureSide = 8192;

// The length is compared first, as the subtraction would wrap around for a string shorter than the
// suffix.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// An inline description has no path, so its errors start with "inline asset" instead of a quoted
// path.
Error failure(const AssetRequest& r, const std::string& message) {
    return Error{(r.path.empty() ? std::string("inline asset") : "'" + r.path + "'") + ": " + message};
}

// The request's JSON description: the inline object, or the parsed contents of a .json file.
Result<json> describedAsJson(const AssetRequest& r) {
    // An inline object is used without touching the source. A .json file may hold something else
    // at its top level, such as an array, so callers still have to check for an object.
    if (r.value.is_object()) return r.value;
    if (!endsWith(r.path, ".json")) return Error{"expected an object or a .json file"};
    auto bytes = r.source.readBytes(r.path);
    if (!bytes) return Error{"not found in " + r.source.describe()};
    // An asset description is small and shallow (a controller's states, a clip's curves).
    return parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                     {.maxBytes = size_t{16} << 20, .maxDepth = 64}, r.path);
}

// Loads an asset that another one refers to, where `value` is a path or an inline description. T
// selects the loader, and the same source is passed on, so nested files are looked up where the
// outer one was. The cast turns an asset of another class into an error instead of a null pointer.
template <class T>
Result<std::shared_ptr<T>> loadNested(const AssetRequest& r, const json& value) {
    AssetResult a = r.database.load(std::type_index(typeid(T)), value, r.source);
    if (!a) return a.error();
    auto t = std::dynamic_pointer_cast<T>(std::move(a).value());
    if (!t) return Error{"asset " + jsonExcerpt(value) + " is of another kind"};
    return t;
}

// Fills `out` from the front and leaves the places beyond the array's length alone, so callers
// preset their defaults there. `out` needs room for maxCount numbers. On an error the numbers
// before the bad one are already written, so the result is then to be dropped.
Status<> readNumbers(const json& j, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return Error{"wrong count of numbers in " + jsonExcerpt(j)};
    for (size_t i = 0; i < j.size(); ++i) {
        // The test is made on the float, so a number too large for one, such as 1e300, is refused
        // as infinite.
        if (!j[i].is_number() || !std::isfinite(j[i].get<float>()))
            return Error{"not a number in " + jsonExcerpt(j)};
        out[i] = j[i].get<float>();
    }
    return {};
}

// ---- Material ---------------------------------------------------------------------------------

Status<> readMaterialProperties(const AssetRequest& r, const json& d, Material& m) {
    // The groups are checked before the loops below, because it.key() throws when the JSON value
    // is an array.
    for (const char* group : {"textures", "colors", "floats", "vectors", "matrices"})
        if (d.contains(group) && !d[group].is_object())
            return Error{std::string("\"") + group + "\" is an object"};
    if (d.contains("textures"))
        for (auto it = d["textures"].begin(); it != d["textures"].end(); ++it) {
            // A null entry sets an empty texture under that name; it is not an error and the name
            // is not skipped.
            std::shared_ptr<Texture> t;
            if (!it.value().is_null()) {
                auto loaded = loadNested<Texture>(r, it.value());
                if (!loaded) return Error{"texture " + it.key() + ": " + loaded.error().message};
                t = std::move(loaded).value();
            }
            m.setTexture(it.key(), std::move(t));
        }
    if (d.contains("colors"))
        for (auto it = d["colors"].begin(); it != d["colors"].end(); ++it) {
            // Three numbers are enough: [1, 0, 0] keeps the preset alpha and gives (1, 0, 0, 1).
            float c[4] = {1, 1, 1, 1};
            if (Status<> read = readNumbers(it.value(), c, 3, 4); !read)
                return Error{"color " + it.key() + ": " + read.error().message};
            m.setColor(it.key(), Color{c[0], c[1], c[2], c[3]});
        }
    if (d.contains("floats"))
        for (auto it = d["floats"].begin(); it != d["floats"].end(); ++it) {
            if (!it.value().is_number()) return Error{"float " + it.key() + " is not a number"};
            m.setFloat(it.key(), it.value().get<float>());
        }
    if (d.contains("vectors"))
        for (auto it = d["vectors"].begin(); it != d["vectors"].end(); ++it) {
            // Missing components stay 0, so [2, 3] becomes (2, 3, 0, 0).
            float v[4] = {0, 0, 0, 0};
            if (Status<> read = readNumbers(it.value(), v, 2, 4); !read)
                return Error{"vector " + it.key() + ": " + read.error().message};
            m.setVector(it.key(), Vec4{v[0], v[1], v[2], v[3]});
        }
    if (d.contains("matrices"))
        for (auto it = d["matrices"].begin(); it != d["matrices"].end(); ++it) {
            Mat4 mat;
            // Exactly 16 numbers are taken and copied in file order into the matrix storage, with
            // no transposing.
            if (Status<> read = readNumbers(it.value(), mat.m.data(), 16, 16); !read)
                return Error{"matrix " + it.key() + ": " + read.error().message};
            m.setMatrix(it.key(), mat);
        }
    return {};
}

// One bad property fails the whole material: the half-filled object is dropped and the caller gets
// the error. The shader is checked before the properties, so an unknown name is reported without
// loading textures.
AssetResult loadMaterial(const AssetRequest& r) {
    auto described = describedAsJson(r);
    if (!described) return failure(r, described.error().message);
    const json& d = described.value();
    if (!d.is_object() || !d.contains("shader") || !d["shader"].is_string())
        return failure(r, "a material needs \"shader\", a shader name");
    auto m = std::make_shared<Material>(d["shader"].get<std::string>());
    if (!Shader::exists(m->shaderName())) return failure(r, "unknown shader '" + m->shaderName() + "'");
    if (d.contains("name") && d["name"].is_string()) m->setName(d["name"].get<std::string>());
    if (Status<> read = readMaterialProperties(r, d, *m); !read) return failure(r, read.error().message);
    return m;
}

// ---- Meshes and animation ----------------------------------------------------------------------

// The one built-in shape: a 1 x 1 quad in the x-z plane (y = 0, facing +y), uv across it.
std::shared_ptr<Mesh> groundQuad() {
    auto mesh = makeAsset<Mesh>();
    mesh->setName("groundQuad");
    mesh->setPositions({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}});
    mesh->setNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    mesh->setUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The order makes both triangles face +y like the normals: for 0, 3, 2 the edges (0, 0, 1) and
    // (1, 0, 1) have the cross product (0, 1, 0).
    mesh->setIndices({0, 3, 2, 0, 2, 1});
    mesh->recalculateBounds();
    return mesh;
}

AssetResult loadMesh(const AssetRequest& r) {
    if (r.value.is_object()) {
        // The size test refuses extra keys, so a misspelt or unsupported option is reported rather
        // than ignored.
        if (r.value.size() == 1 && r.value.value("primitive", "") == "groundQuad") return groundQuad();
        return failure(r, "an inline mesh is {\"primitive\": \"groundQuad\"}");
    }
    if (!endsWith(r.path, ".obj")) return failure(r, "meshes load from .obj files");
    auto bytes = r.source.readBytes(r.path);
    if (!bytes) return failure(r, "not found in " + r.source.describe());
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto mesh = loadObjMesh(text);
    if (!mesh) return failure(r, mesh.error().message);
    return std::move(mesh).value();
}

AssetResult loadAnimationClip(const AssetRequest& r) {
    auto described = describedAsJson(r);
    if (!described) return failure(r, described.error().message);
    auto clip = AnimationClip::fromJson(described.value());
    if (!clip) return failure(r, clip.error().message);
    return std::move(clip).value();
}

AssetResult loadAnimatorController(const AssetRequest& r) {
    auto described = describedAsJson(r);
    if (!described) return failure(r, described.error().message);
    // Lets the controller's parser load the clips it meets, by path or inline. The lambda holds
    // the request by reference, so it may be called only while this function runs.
    auto loadClip = [&r](const json& value) { return loadNested<AnimationClip>(r, value); };
    auto controller = AnimatorController::fromJson(described.value(), loadClip);
    if (!controller) return failure(r, controller.error().message);
    return std::move(controller).value();
}

// ---- Textures, sprites, fonts ------------------------------------------------------------------

Result<std::shared_ptr<RenderTexture>> renderTextureFrom(const json& d) {
    // Gives -1 for a key that is missing, not a whole number, negative or above the limit. Zero
    // passes, because "depth" shares this helper; width and height refuse it below.
    auto side = [&d](const char* key) {
        std::optional<int64_t> x = d.contains(key) ? wholeNumber(d[key]) : std::nullopt;
        return x && *x >= 0 && *x <= kMaxRenderTextureSide ? static_cast<int>(*x) : -1;
    };
    int w = side("width"), h = side("height");
    // A missing depth means 0, while a bad one such as -8 becomes -1 and fails the list of allowed
    // depths.
    int depth = d.contains("depth") ? side("depth") : 0;
    if (w <= 0 || h <= 0 || w > kMaxRenderTextureSide || h > kMaxRenderTextureSide)
        return Error{"a render texture needs \"width\" and \"height\" in 1.." +
                     std::to_string(kMaxRenderTextureSide)};
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        return Error{"\"depth\" is 0, 16, 24 or 32 bits"};
    return std::make_shared<RenderTexture>(w, h, depth);
}

AssetResult loadRenderTexture(const AssetRequest& r) {
    auto described = describedAsJson(r);
    if (!described) return failure(r, described.error().message);
    auto t = renderTextureFrom(described.value());
    if (!t) return failure(r, t.error().message);
    return std::move(t).value();
}

AssetResult loadTexture(const AssetRequest& r) {
    // Objects and .json files describe render textures; any other request goes to the Texture2D
    // loader. Its error is returned unchanged, since that loader already puts the path in its
    // messages.
    if (r.value.is_object() || endsWith(r.path, ".json")) return loadRenderTexture(r);
    auto t = loadNested<Texture2D>(r, r.value);
    if (!t) return t.error();
    return std::move(t).value();
}

AssetResult loadSprite(const AssetRequest& r) {
    // A path that is not a .json file names the picture itself, and the sprite covers all of it.
    if (r.value.is_string() && !endsWith(r.path, ".json")) {
        auto texture = loadNested<Texture2D>(r, r.value);
        if (!texture) return texture.error();
        return Sprite::create(texture.value());
    }
    auto described = describedAsJson(r);
    if (!described) return failure(r, described.error().message);
    const json& d = described.value();
    if (!d.is_object() || !d.contains("texture")) return failure(r, "a sprite needs \"texture\"");
    auto loaded = loadNested<Texture2D>(r, d["texture"]);
    if (!loaded) return failure(r, loaded.error().message);
    const std::shared_ptr<Texture2D>& texture = loaded.value();
    // Without "rect" the sprite covers the whole texture, at the size the texture reports after
    // any halving: a 2560 x 1280 file gives {0, 0, 1280, 640}. Without "pivot" it is the centre.
    float rect[4] = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    float pivot[2] = {0.5f, 0.5f};
    if (d.contains("rect"))
        if (Status<> read = readNumbers(d["rect"], rect, 4, 4); !read)
            return failure(r, "rect: " + read.error().message);
    if (d.contains("pivot"))
        if (Status<> read = readNumbers(d["pivot"], pivot, 2, 2); !read)
            return failure(r, "pivot: " + read.error().message);
    return Sprite::create(texture, {rect[0], rect[1], rect[2], rect[3]}, {pivot[0], pivot[1]});
}

AssetResult loadFont(const AssetRequest& r) {
    if (r.value.is_object()) {
        const json& d = r.value;
        if (!d.contains("family") || !d["family"].is_string()) return failure(r, "a font needs \"family\"");
        std::string file = d.contains("file") && d["file"].is_string() ? d["file"].get<std::string>() : "";
        // An empty file name skips the path check, as the font is then known by its family alone.
        if (!file.empty() && !AssetDatabase::isSafeRelativePath(file))
            return failure(r, "font file '" + file + "' must be a relative path");
        auto font = std::make_shared<Font>(d["family"].get<std::string>(), file);
        font->setName(font->family());
        return font;
    }
    const std::string& p = r.path;
    if (endsWith(p, ".ttf") || endsWith(p, ".otf")) {
        // The family is the file name without folder and last extension: "fonts/a.ttf" gives "a",
        // and "x.y.ttf" gives "x.y". The suffix test above ensures there is a dot to find.
        auto slash = p.rfind('/');
        std::string stem = p.substr(slash == std::string::npos ? 0 : slash + 1);
        stem = stem.substr(0, stem.rfind('.'));
        return std::make_shared<Font>(stem, p);
    }
    // Any other string is taken as a family name, without looking for a file.
    auto font = std::make_shared<Font>(p, "");
    font->setName(p);
    return font;
}

}  // namespace

// Loaders are keyed by type, so a request for the base Texture has its own entry. That entry and
// the sprite loader ask for Texture2D, which registerTextureLoader() has to add before such
// pictures can load.
void registerBuiltinAssetLoaders(AssetDatabase& db) {
    db.registerLoader<Mesh>(loadMesh);
    db.registerLoader<AnimationClip>(loadAnimationClip);
    db.registerLoader<AnimatorController>(loadAnimatorController);
    db.registerLoader<Material>(loadMaterial);
    db.registerLoader<Sprite>(loadSprite);
    db.registerLoader<Font>(loadFont);
    db.registerLoader<RenderTexture>(loadRenderTexture);
    db.registerLoader<Texture>(loadTexture);
}

namespace {

// No scene draws a picture over more than about a window's width of pixels (a colouring page on
// its model is under a window's height), so larger files are halved to this at load.
constexpr int kLargestSceneTextureSide = 1280;

// The size in a whole PNG file's header (its first chunk, IHDR), read without decoding; none for
// anything else, and for a file cut off before its end chunk.
std::optional<PictureSize> wholePngSize(const std::vector<uint8_t>& bytes) {
    constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach just past the height: signature, chunk length and chunk type fill the first
    // 16, then width and height take 4 each. The size test comes first, so the reads after it stay
    // inside the file.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R' || !pngReachesEnd(bytes))
        return std::nullopt;
    // The bytes are stored highest first: 0, 0, 5, 0 gives 5 * 256 = 1280. Each is widened to
    // uint32_t before the shift, so a high first byte cannot run into the sign bit of an int.
    const auto side = [&bytes](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    };
    const uint32_t width = side(16), height = side(20);
    // The upper bound keeps both sides within int for the casts below. A refused file is not an
    // error here; the caller decodes it at once instead.
    if (width == 0 || height == 0 || width > uint32_t{1} << 30 || height > uint32_t{1} << 30)
        return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

void registerTextureLoader(AssetDatabase& db, ImageCodec& codec) {
    db.registerLoader<Texture2D>([&codec](const AssetRequest& r) -> AssetResult {
        if (!r.value.is_string()) return failure(r, "a picture is a path to a PNG or JPEG file");
        auto bytes = r.source.readBytes(r.path);
        if (!bytes) return failure(r, "not found in " + r.source.describe());
        // A whole PNG is decoded when its pixels are first used (drawn, read, copied): a scene
        // loads pictures it may never show, and until then it keeps only the file's bytes.
        if (const std::optional<PictureSize> size = wholePngSize(*bytes)) {
            // The budget is checked against the full size, before halving, as that is what the
            // codec has to decode. Doing it now reports an oversized picture at load, with its
            // path.
            if (Status<> fits = ImageBudget::texture().admit(size->width, size->height); !fits)
                return failure(r, fits.error().message);
            // The announced size must agree with the pixels delivered later, so the same limit is
            // used here and in the decoder: 5000 x 2500 becomes 2500 x 1250, then 1250 x 625.
            const PictureSize drawn = halvedSizeToFit(*size, kLargestSceneTextureSide);
            auto texture = std::make_shared<Texture2D>(0, 0);
            // The file's bytes are moved, not copied, into a shared buffer, which the decoder
            // keeps alive after this request has ended. `bytes` is not used again, since this
            // branch returns.
            auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
            texture->setDeferredImage(drawn.width, drawn.height, [&codec, encoded]() -> Result<Image> {
                // Damage in the pixel data that the header check cannot see comes out here, at
                // first use, and not at load.
                auto image = codec.decode(*encoded, ImageBudget::texture());
                if (!image) return image.error();
                return halvedToFit(std::move(image).value(), kLargestSceneTextureSide);
            });
            return texture;
        }
        // JPEG files arrive here, and so do PNG files that wholePngSize() turned down; errors in
        // their data are reported at load, with the path.
        auto image = codec.decode(*bytes, ImageBudget::texture());
        if (!image) return failure(r, image.error().message);
        auto texture = std::make_shared<Texture2D>(0, 0);
        if (!texture->loadImage(halvedToFit(std::move(image).value(), kLargestSceneTextureSide)))
            return failure(r, "the decoded picture is malformed");
        return texture;
    });
}

}  // namespace brindle
