#include "platform/builtin_asset_loaders.hpp"

#include <cmath>

#include "platform/animation_clip.hpp"
#include "platform/animator_controller.hpp"
#include "platform/asset_database.hpp"
#include "platform/font.hpp"
#include "platform/image_codec.hpp"
#include "platform/material.hpp"
#include "platform/obj_mesh_loader.hpp"
#include "platform/sprite.hpp"
#include "platform/texture.hpp"

namespace brindle {

namespace {

using nlohmann::json;

constexpr int kMaxRenderTextureSide = 8192;

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

AssetResult failure(const AssetRequest& r, const std::string& message) {
    return {nullptr, (r.path.empty() ? std::string("inline asset") : "'" + r.path + "'") + ": " + message};
}

// The request's JSON description: the inline object, or the parsed contents of a .json file.
bool describedAsJson(const AssetRequest& r, json& out, std::string& error) {
    if (r.value.is_object()) {
        out = r.value;
        return true;
    }
    if (!endsWith(r.path, ".json")) {
        error = "expected an object or a .json file";
        return false;
    }
    auto bytes = r.source.readBytes(r.path);
    if (!bytes) {
        error = "not found in " + r.source.describe();
        return false;
    }
    out = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (out.is_discarded()) {
        error = "is not valid JSON";
        return false;
    }
    return true;
}

template <class T>
std::shared_ptr<T> loadNested(const AssetRequest& r, const json& value, std::string& error) {
    auto a = r.database.load(std::type_index(typeid(T)), value, r.source, error);
    auto t = std::dynamic_pointer_cast<T>(a);
    if (a && !t) error = "asset " + value.dump() + " is of another kind";
    return t;
}

std::string readNumbers(const json& j, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return "wrong count of numbers in " + j.dump();
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<float>())) return "not a number in " + j.dump();
        out[i] = j[i].get<float>();
    }
    return {};
}

// ---- Material ---------------------------------------------------------------------------------

std::string readMaterialProperties(const AssetRequest& r, const json& d, Material& m) {
    for (const char* group : {"textures", "colors", "floats", "vectors", "matrices"})
        if (d.contains(group) && !d[group].is_object()) return std::string("\"") + group + "\" is an object";
    if (d.contains("textures"))
        for (auto it = d["textures"].begin(); it != d["textures"].end(); ++it) {
            std::string error;
            std::shared_ptr<Texture> t;
            if (!it.value().is_null()) {
                t = loadNested<Texture>(r, it.value(), error);
                if (!t) return "texture " + it.key() + ": " + error;
            }
            m.setTexture(it.key(), std::move(t));
        }
    if (d.contains("colors"))
        for (auto it = d["colors"].begin(); it != d["colors"].end(); ++it) {
            float c[4] = {1, 1, 1, 1};
            if (auto e = readNumbers(it.value(), c, 3, 4); !e.empty()) return "color " + it.key() + ": " + e;
            m.setColor(it.key(), Color{c[0], c[1], c[2], c[3]});
        }
    if (d.contains("floats"))
        for (auto it = d["floats"].begin(); it != d["floats"].end(); ++it) {
            if (!it.value().is_number()) return "float " + it.key() + " is not a number";
            m.setFloat(it.key(), it.value().get<float>());
        }
    if (d.contains("vectors"))
        for (auto it = d["vectors"].begin(); it != d["vectors"].end(); ++it) {
            float v[4] = {0, 0, 0, 0};
            if (auto e = readNumbers(it.value(), v, 2, 4); !e.empty()) return "vector " + it.key() + ": " + e;
            m.setVector(it.key(), Vec4{v[0], v[1], v[2], v[3]});
        }
    if (d.contains("matrices"))
        for (auto it = d["matrices"].begin(); it != d["matrices"].end(); ++it) {
            Mat4 mat;
            if (auto e = readNumbers(it.value(), mat.m.data(), 16, 16); !e.empty())
                return "matrix " + it.key() + ": " + e;
            m.setMatrix(it.key(), mat);
        }
    return {};
}

AssetResult loadMaterial(const AssetRequest& r) {
    json d;
    std::string error;
    if (!describedAsJson(r, d, error)) return failure(r, error);
    if (!d.is_object() || !d.contains("shader") || !d["shader"].is_string())
        return failure(r, "a material needs \"shader\", a shader name");
    auto m = std::make_shared<Material>(d["shader"].get<std::string>());
    if (!Shader::exists(m->shaderName())) return failure(r, "unknown shader '" + m->shaderName() + "'");
    if (d.contains("name") && d["name"].is_string()) m->setName(d["name"].get<std::string>());
    if (auto e = readMaterialProperties(r, d, *m); !e.empty()) return failure(r, e);
    return {m, {}};
}

// ---- Meshes and animation ----------------------------------------------------------------------

AssetResult loadMesh(const AssetRequest& r) {
    if (!endsWith(r.path, ".obj")) return failure(r, "meshes load from .obj files");
    auto bytes = r.source.readBytes(r.path);
    if (!bytes) return failure(r, "not found in " + r.source.describe());
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    MeshLoadResult m = loadObjMesh(text);
    if (!m.mesh) return failure(r, m.error);
    return {m.mesh, {}};
}

AssetResult loadAnimationClip(const AssetRequest& r) {
    json d;
    std::string error;
    if (!describedAsJson(r, d, error)) return failure(r, error);
    AnimationClipLoadResult c = AnimationClip::fromJson(d);
    if (!c.clip) return failure(r, c.error);
    return {c.clip, {}};
}

AssetResult loadAnimatorController(const AssetRequest& r) {
    json d;
    std::string error;
    if (!describedAsJson(r, d, error)) return failure(r, error);
    auto loadClip = [&r](const json& value, std::string& err) {
        return loadNested<AnimationClip>(r, value, err);
    };
    AnimatorControllerLoadResult c = AnimatorController::fromJson(d, loadClip);
    if (!c.controller) return failure(r, c.error);
    return {c.controller, {}};
}

// ---- Textures, sprites, fonts ------------------------------------------------------------------

std::shared_ptr<RenderTexture> renderTextureFrom(const json& d, std::string& error) {
    auto side = [&d](const char* key) {
        return d.contains(key) && d[key].is_number_integer() ? d[key].get<int>() : -1;
    };
    int w = side("width"), h = side("height");
    int depth = d.contains("depth") ? side("depth") : 0;
    if (w <= 0 || h <= 0 || w > kMaxRenderTextureSide || h > kMaxRenderTextureSide) {
        error =
            "a render texture needs \"width\" and \"height\" in 1.." + std::to_string(kMaxRenderTextureSide);
        return nullptr;
    }
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
        error = "\"depth\" is 0, 16, 24 or 32 bits";
        return nullptr;
    }
    return std::make_shared<RenderTexture>(w, h, depth);
}

AssetResult loadRenderTexture(const AssetRequest& r) {
    json d;
    std::string error;
    if (!describedAsJson(r, d, error)) return failure(r, error);
    auto t = renderTextureFrom(d, error);
    if (!t) return failure(r, error);
    return {t, {}};
}

AssetResult loadTexture(const AssetRequest& r) {
    if (r.value.is_object() || endsWith(r.path, ".json")) return loadRenderTexture(r);
    std::string error;
    auto t = loadNested<Texture2D>(r, r.value, error);
    if (!t) return {nullptr, error};
    return {t, {}};
}

AssetResult loadSprite(const AssetRequest& r) {
    std::string error;
    if (r.value.is_string() && !endsWith(r.path, ".json")) {
        auto texture = loadNested<Texture2D>(r, r.value, error);
        if (!texture) return {nullptr, error};
        return {Sprite::create(texture), {}};
    }
    json d;
    if (!describedAsJson(r, d, error)) return failure(r, error);
    if (!d.is_object() || !d.contains("texture")) return failure(r, "a sprite needs \"texture\"");
    auto texture = loadNested<Texture2D>(r, d["texture"], error);
    if (!texture) return failure(r, error);
    float rect[4] = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    float pivot[2] = {0.5f, 0.5f};
    if (d.contains("rect"))
        if (auto e = readNumbers(d["rect"], rect, 4, 4); !e.empty()) return failure(r, "rect: " + e);
    if (d.contains("pivot"))
        if (auto e = readNumbers(d["pivot"], pivot, 2, 2); !e.empty()) return failure(r, "pivot: " + e);
    return {Sprite::create(texture, {rect[0], rect[1], rect[2], rect[3]}, {pivot[0], pivot[1]}), {}};
}

AssetResult loadFont(const AssetRequest& r) {
    if (r.value.is_object()) {
        const json& d = r.value;
        if (!d.contains("family") || !d["family"].is_string()) return failure(r, "a font needs \"family\"");
        std::string file = d.contains("file") && d["file"].is_string() ? d["file"].get<std::string>() : "";
        if (!file.empty() && !AssetDatabase::isSafeRelativePath(file))
            return failure(r, "font file '" + file + "' must be a relative path");
        auto font = std::make_shared<Font>(d["family"].get<std::string>(), file);
        font->setName(font->family());
        return {font, {}};
    }
    const std::string& p = r.path;
    if (endsWith(p, ".ttf") || endsWith(p, ".otf")) {
        auto slash = p.rfind('/');
        std::string stem = p.substr(slash == std::string::npos ? 0 : slash + 1);
        stem = stem.substr(0, stem.rfind('.'));
        return {std::make_shared<Font>(stem, p), {}};
    }
    auto font = std::make_shared<Font>(p, "");
    font->setName(p);
    return {font, {}};
}

}  // namespace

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

void registerTextureLoader(AssetDatabase& db, ImageCodec& codec) {
    db.registerLoader<Texture2D>([&codec](const AssetRequest& r) -> AssetResult {
        if (!r.value.is_string()) return failure(r, "a picture is a path to a PNG or JPEG file");
        auto bytes = r.source.readBytes(r.path);
        if (!bytes) return failure(r, "not found in " + r.source.describe());
        std::string error;
        auto image = codec.decode(*bytes, error);
        if (!image) return failure(r, error);
        auto texture = std::make_shared<Texture2D>(0, 0);
        if (!texture->loadImage(*image)) return failure(r, "the decoded picture is malformed");
        return {texture, {}};
    });
}

}  // namespace brindle
