// Material: a shader by name and the values it draws with, each property looked up by name.
//
// Properties come in five kinds (textures, matrices, colours, floats, vectors) with separate name
// spaces, as shaders declare them. Reading a property that was never set gives the kind's neutral
// value (null texture, identity matrix, white, 0, zero vector). Every change bumps the revision so
// a renderer knows to upload again. Copying a material (copy constructor, instantiate()) gives an
// independent instance with the same shader and values; textures stay shared.
//
//   auto m = makeAsset<Material>("dobelSided");
//   m->setMainTexture(cameraImage);
//   m->setMatrix("_RenderingViewMatrix", camera.worldToCameraMatrix());
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/asset.hpp"
#include "platform/math.hpp"
#include "platform/shader.hpp"
#include "platform/texture.hpp"

namespace brindle {

inline constexpr std::string_view kMainTextureProperty = "_MainTex";
inline constexpr std::string_view kColorProperty = "_Color";

class Material final : public Asset {
  public:
    explicit Material(std::string shaderName = "Standard");
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // A new live asset copied from this one, named "<name> (Instance)".
    std::shared_ptr<Material> instantiate() const;

    const std::string& shaderName() const { return shaderName_; }
    const Shader* shader() const { return Shader::find(shaderName_); }
    void setShader(const Shader& shader) { setShaderName(shader.name()); }
    // Keeps an unknown name too (a renderer draws it with its fallback), with a log line.
    void setShaderName(std::string name);

    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    void setMatrix(std::string_view property, const Mat4& m);
    Mat4 getMatrix(std::string_view property) const;
    void setColor(std::string_view property, Color c);
    Color getColor(std::string_view property) const;
    void setFloat(std::string_view property, float v);
    float getFloat(std::string_view property) const;
    void setVector(std::string_view property, Vec4 v);
    Vec4 getVector(std::string_view property) const;
    bool hasTexture(std::string_view property) const { return textures_.contains(property); }
    bool hasMatrix(std::string_view property) const { return matrices_.contains(property); }
    bool hasColor(std::string_view property) const { return colors_.contains(property); }

    std::shared_ptr<Texture> mainTexture() const { return getTexture(kMainTextureProperty); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture(kMainTextureProperty, std::move(t)); }
    Color color() const { return getColor(kColorProperty); }
    void setColor(Color c) { setColor(kColorProperty, c); }

    template <class T>
    using PropertyMap = std::map<std::string, T, std::less<>>;
    const PropertyMap<std::shared_ptr<Texture>>& textures() const { return textures_; }
    const PropertyMap<Mat4>& matrices() const { return matrices_; }
    const PropertyMap<Color>& colors() const { return colors_; }
    const PropertyMap<float>& floats() const { return floats_; }
    const PropertyMap<Vec4>& vectors() const { return vectors_; }

  private:
    template <class T>
    static void put(PropertyMap<T>& map, std::string_view property, T value);

    std::string shaderName_;
    PropertyMap<std::shared_ptr<Texture>> textures_;
    PropertyMap<Mat4> matrices_;
    PropertyMap<Color> colors_;
    PropertyMap<float> floats_;
    PropertyMap<Vec4> vectors_;
};

}  // namespace brindle
