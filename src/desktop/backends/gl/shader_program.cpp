/*
 * Compiles and links a shader definition into a GL program and owns that program until
 * destruction. Building yields either a usable object or an error carrying GL's log, with the
 * intermediate GL objects released on both paths. Uniform locations for built-ins and declared
 * properties are looked up once at construction, others on first use and then cached. The setters
 * write to whichever program is current, so this one must be in use before they are called.
 */
#include "desktop/backends/gl/shader_program.hpp"

#include <utility>

namespace brindle::gl {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the terminating zero, so the string is made that long and trailing zeros
    // and newlines are trimmed below.
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (isProgram) {
            glGetProgramInfoLog(object, length, nullptr, log.data());
        } else {
            glGetShaderInfoLog(object, length, nullptr, log.data());
        }
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

Result<GLuint> compile(GLenum stage, const std::string& source, const std::string& shaderName) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The message is built before the shader is deleted, because the log goes with it.
        std::string message = "shader \"" + shaderName +
                              "\": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                              " stage does not compile: " + infoLog(shader, false);
        glDeleteShader(shader);
        return Error{std::move(message)};
    }
    return shader;
}

// A uniform the program lacks, or that the linker dropped as unused, gets -1, which glUniform
// calls ignore.
BuiltinUniforms findBuiltins(GLuint program) {
    auto at = [program](const char* uniform) { return glGetUniformLocation(program, uniform); };
    return {.model = at("u_model"),
            .view = at("u_view"),
            .projection = at("u_projection"),
            .normalMatrix = at("u_normalMatrix"),
            .lightDirection = at("u_lightDirection"),
            .lightColor = at("u_lightColor"),
            .ambientColor = at("u_ambientColor"),
            .fillDirection = at("u_fillDirection"),
            .fillColor = at("u_fillColor"),
            .screenSize = at("u_screenSize"),
            .uvTransform = at("u_uvTransform")};
}

}  // namespace

Result<ShaderProgram> ShaderProgram::build(const ShaderDefinition& definition) {
    Result<GLuint> vertex = compile(GL_VERTEX_SHADER, definition.vertexSource, definition.name);
    if (!vertex) return vertex.error();
    Result<GLuint> fragment = compile(GL_FRAGMENT_SHADER, definition.fragmentSource, definition.name);
    if (!fragment) {
        // The vertex stage has already compiled and has no owner yet, so it is deleted here.
        glDeleteShader(vertex.value());
        return fragment.error();
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex.value());
    glAttachShader(program, fragment.value());
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it when the program goes. Doing this
    // before the link check covers both outcomes.
    glDeleteShader(vertex.value());
    glDeleteShader(fragment.value());
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::string message = "shader \"" + definition.name + "\" does not link: " + infoLog(program, true);
        glDeleteProgram(program);
        return Error{std::move(message)};
    }
    // From here the object owns the program and deletes it.
    return ShaderProgram(program, definition);
}

ShaderProgram::ShaderProgram(GLuint program, ShaderDefinition definition)
    : program_(program), definition_(std::move(definition)), builtins_(findBuiltins(program)) {
    // One entry per declared property, in the same order, with -1 kept for absent uniforms, so an
    // index into the definition's properties also fits this list. The names are read from
    // `definition_` because the parameter has been moved from.
    propertyLocations_.reserve(definition_.properties.size());
    for (const PropertyDecl& property : definition_.properties) {
        propertyLocations_.push_back(glGetUniformLocation(program_, property.name.c_str()));
    }
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)),
      definition_(std::move(other.definition_)),
      builtins_(other.builtins_),
      propertyLocations_(std::move(other.propertyLocations_)),
      locations_(std::move(other.locations_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // Without this test, self-assignment would delete the program it is meant to keep. Otherwise
    // the old program is deleted before the new one is taken over.
    if (this != &other) {
        glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
        definition_ = std::move(other.definition_);
        builtins_ = other.builtins_;
        propertyLocations_ = std::move(other.propertyLocations_);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

// Misses are cached as well, so an absent uniform costs one GL query. The name is copied into a
// string because a string_view need not end in the zero GL expects.
GLint ShaderProgram::location(std::string_view uniform) {
    if (auto found = locations_.find(uniform); found != locations_.end()) return found->second;
    const GLint at = glGetUniformLocation(program_, std::string(uniform).c_str());
    locations_.emplace(std::string(uniform), at);
    return at;
}

void ShaderProgram::setFloat(std::string_view uniform, float value) {
    glUniform1f(location(uniform), value);
}

void ShaderProgram::setVec4(std::string_view uniform, Vec4 value) {
    glUniform4f(location(uniform), value.x, value.y, value.z, value.w);
}

void ShaderProgram::setColor(std::string_view uniform, Color value) {
    glUniform4f(location(uniform), value.r, value.g, value.b, value.a);
}

void ShaderProgram::setMat4(std::string_view uniform, const Mat4& value) {
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, value.m.data());
}

// The value is the texture unit number, not the texture's name: slot 0 reads what is bound while
// GL_TEXTURE0 is active.
void ShaderProgram::setTextureSlot(std::string_view uniform, int slot) {
    glUniform1i(location(uniform), slot);
}

}  // namespace brindle::gl
