// Shaders by name: the object model knows which shaders exist, a renderer knows how to draw them.
//
// A Material names its shader; Shader::find() answers whether that name is known. The built-in
// names are registered at start-up; a backend may add more with registerName(). The handle is a
// name and nothing else: no programs, no sources.
//
//   if (const Shader* s = Shader::find("Sample/Coloring3D")) material.setShader(*s);
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brindle {

class Shader {
  public:
    const std::string& name() const { return name_; }

    // The known shader of this name, or null (with a log line, as a scene asking for a missing
    // shader draws with the renderer's fallback).
    static const Shader* find(std::string_view name);
    // The same question, quietly.
    static bool exists(std::string_view name);
    static void registerName(std::string name);
    static std::vector<std::string> knownNames();

    explicit Shader(std::string name) : name_(std::move(name)) {}

  private:
    std::string name_;
};

// The shaders every renderer provides.
inline constexpr const char* kBuiltinShaderNames[] = {"dobelSided", "Sample/Coloring3D",   "Unlit/Texture",
                                                      "Standard",   "AR/CameraBackground", "AR/ContactShadow",
                                                      "UI/Default"};

}  // namespace brindle
