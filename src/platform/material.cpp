/*
 * Stores a material's shader name and its property values, one map per kind of value. Setters go
 * through put() and then touch(), which marks the material as changed; getters go through
 * lookup(), which supplies a neutral value for a missing name. Copies duplicate the maps, but the
 * textures in them are shared pointers.
 */
#include "platform/material.hpp"

#include "base/log.hpp"

namespace brindle {

namespace {
template <class T>
T lookup(const Material::PropertyMap<T>& map, std::string_view property, T neutral) {
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    auto it = map.find(property);
    return it == map.end() ? neutral : it->second;
}
}  // namespace

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

// The Asset base is built afresh instead of copied, so the copy starts with its own asset state;
// the name is the one thing carried over by hand. A new property map must be added to this list,
// or copies lose its values.
Material::Material(const Material& other)
    : Asset(),
      shaderName_(other.shaderName_),
      textures_(other.textures_),
      matrices_(other.matrices_),
      colors_(other.colors_),
      floats_(other.floats_),
      vectors_(other.vectors_) {
    setName(other.name());
}

std::shared_ptr<Material> Material::instantiate() const {
    auto copy = makeAsset<Material>(*this);
    copy->setName(name() + " (Instance)");
    return copy;
}

void Material::setShaderName(std::string name) {
    // The parameter hides the name() method, hence this->. The check only warns, and it must come
    // before the move below empties the string.
    if (!Shader::exists(name))
        logWarning("material '" + this->name() + "' uses the unknown shader '" + name + "'");
    shaderName_ = std::move(name);
    touch();
}

// Overwrites in place when the name exists; a std::string key is built only for a new one. A null
// texture is stored like any value, so hasTexture() is then true although getTexture() returns
// null.
template <class T>
void Material::put(PropertyMap<T>& map, std::string_view property, T value) {
    auto it = map.find(property);
    if (it == map.end()) {
        map.emplace(std::string(property), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    put(textures_, property, std::move(texture));
    touch();
}
std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    // The type is spelled out because nullptr alone would make T ambiguous.
    return lookup<std::shared_ptr<Texture>>(textures_, property, nullptr);
}

void Material::setMatrix(std::string_view property, const Mat4& m) {
    put(matrices_, property, m);
    touch();
}
Mat4 Material::getMatrix(std::string_view property) const {
    return lookup(matrices_, property, Mat4::identity());
}

void Material::setColor(std::string_view property, Color c) {
    put(colors_, property, c);
    touch();
}
Color Material::getColor(std::string_view property) const {
    return lookup(colors_, property, Color::white());
}

void Material::setFloat(std::string_view property, float v) {
    put(floats_, property, v);
    touch();
}
float Material::getFloat(std::string_view property) const {
    return lookup(floats_, property, 0.0f);
}

void Material::setVector(std::string_view property, Vec4 v) {
    put(vectors_, property, v);
    touch();
}
Vec4 Material::getVector(std::string_view property) const {
    return lookup(vectors_, property, Vec4{});
}

}  // namespace brindle
