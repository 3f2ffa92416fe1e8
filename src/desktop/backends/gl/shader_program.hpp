// A linked GLSL program with the render state and material properties its shader declares.
//
// A shader's material properties (like "_MainTex" or "_Color") are declared with defaults, as a
// material's property block: a draw that leaves a property unset gets the default, never the
// value the previous draw left in the program. Uniforms can also be set directly by name; their
// locations are looked up once and cached.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "platform/math.hpp"

namespace brindle::gl {

enum class DefaultTexture { White, Black };

struct PropertyDecl {
    std::string name{};
    std::variant<DefaultTexture, Color, Mat4, float> defaultValue{};
};

struct RenderState {
    bool cullBackFaces = true;
    bool depthTest = true;
    bool depthWrite = true;
    bool alphaBlend = false;  // drawn after the opaque items, in submission order
};

struct ShaderDefinition {
    std::string name{};
    std::string vertexSource{};
    std::string fragmentSource{};
    RenderState state{};
    std::vector<PropertyDecl> properties{};
};

// Uniforms every shader may use; the renderer sets those a program has.
struct BuiltinUniforms {
    GLint model = -1, view = -1, projection = -1, normalMatrix = -1;
    GLint lightDirection = -1, lightColor = -1, ambientColor = -1;
    GLint fillDirection = -1, fillColor = -1;
    GLint screenSize = -1, uvTransform = -1;
};

class ShaderProgram {
  public:
    // Compiles and links; the error carries the shader's name and the driver's log.
    static Result<ShaderProgram> build(const ShaderDefinition& definition);

    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    void use() const { glUseProgram(program_); }
    GLuint name() const { return program_; }
    const ShaderDefinition& definition() const { return definition_; }
    const BuiltinUniforms& builtins() const { return builtins_; }
    // Location of definition().properties[i], -1 when the compiler dropped it.
    GLint propertyLocation(size_t index) const { return propertyLocations_[index]; }

    // By name, on the program in use. Unknown names are ignored, as GL does for location -1.
    GLint location(std::string_view uniform);
    void setFloat(std::string_view uniform, float value);
    void setVec4(std::string_view uniform, Vec4 value);
    void setColor(std::string_view uniform, Color value);
    void setMat4(std::string_view uniform, const Mat4& value);
    void setTextureSlot(std::string_view uniform, int slot);

  private:
    explicit ShaderProgram(GLuint program, ShaderDefinition definition);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    GLuint program_ = 0;
    ShaderDefinition definition_;
    BuiltinUniforms builtins_;
    std::vector<GLint> propertyLocations_;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace brindle::gl
