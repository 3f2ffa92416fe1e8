// The shaders the scenes ask for by name, in GLSL 330 core:
//   "Standard"            main texture x colour x vertex colour, a key and a fill light + ambient
//   "dobelSided"          as Standard but drawn from both sides, the back lit through its own side
//   "Unlit/Texture"       main texture x vertex colour, no light
//   "Sample/Coloring3D"   paints the model from a frozen camera picture through the page corners
//   "AR/ContactShadow"    a soft dark blob fading out to the quad's inscribed ellipse, blended
//   "AR/CameraBackground" the camera picture over the whole viewport, with a uv transform
//   "UI/Default"          interface quads: texture x colour, alpha blended
//   "UI/Default Font"     interface text: colour with the alpha of a one-channel glyph atlas
#pragma once

#include <string_view>
#include <vector>

#include "desktop/backends/gl/shader_program.hpp"

namespace brindle::gl {

inline constexpr std::string_view kContactShadowShader = "AR/ContactShadow";
inline constexpr std::string_view kCameraBackgroundShader = "AR/CameraBackground";
inline constexpr std::string_view kUiShader = "UI/Default";
inline constexpr std::string_view kUiFontShader = "UI/Default Font";

std::vector<ShaderDefinition> builtinShaders();

}  // namespace brindle::gl
