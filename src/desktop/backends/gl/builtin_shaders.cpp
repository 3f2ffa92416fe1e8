#include "desktop/backends/gl/builtin_shaders.hpp"

namespace brindle::gl {
namespace {

// Attribute locations match kAttrib* in gpu_mesh.hpp.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_normalMatrix;
out vec2 v_uv;
out vec3 v_normal;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_normal = mat3(u_normalMatrix) * a_normal;
    v_color = a_color;
    gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0);
}
)";

// u_lightDirection and u_fillDirection are the ways the key and the fill light travel, in world
// space; a black fill adds nothing.
constexpr const char* kLitFragment = R"(#version 330 core
in vec2 v_uv;
in vec3 v_normal;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambientColor;
uniform vec3 u_fillDirection;
uniform vec3 u_fillColor;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(v_normal);
    if (!gl_FrontFacing) normal = -normal;
    float diffuse = max(dot(normal, -u_lightDirection), 0.0);
    float fill = max(dot(normal, -u_fillDirection), 0.0);
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
    fragColor = vec4(albedo.rgb * (u_ambientColor + u_lightColor * diffuse + u_fillColor * fill), albedo.a);
}
)";

// A soft dark blob on the ground under a figure: the mesh is a quad whose uv spans it, darkest in
// the middle and fading to nothing at the edge of the inscribed ellipse. _Color's alpha is the
// darkness at the centre.
constexpr const char* kContactShadowFragment = R"(#version 330 core
in vec2 v_uv;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    float r = length(v_uv * 2.0 - 1.0);
    float fade = 1.0 - smoothstep(0.15, 1.0, r);
    fragColor = vec4(_Color.rgb, _Color.a * fade);
}
)";

// Texture times vertex colour: unlit meshes and interface quads alike.
constexpr const char* kTexturedColourFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * v_color;
}
)";

// The mesh's uv names a point of the page: u runs from the left edge to the right edge, v from
// the bottom edge to the top edge. That point is blended from the four corners and projected
// here, per fragment, because a page point does not vary linearly across a triangle on screen
// once the capture camera looks at the page at an angle.
constexpr const char* kColoringFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform mat4 _UvPints;  // rows: left-top, left-bottom, right-top, right-bottom corner (world)
uniform mat4 _RenderingViewMatrix;
uniform mat4 _RenderingProjectMatrix;
out vec4 fragColor;
void main() {
    mat4 corners = transpose(_UvPints);  // columns are now the corner rows
    vec4 bottom = mix(corners[1], corners[3], v_uv.x);
    vec4 top = mix(corners[0], corners[2], v_uv.x);
    vec4 pagePoint = mix(bottom, top, v_uv.y);
    vec4 clip = _RenderingProjectMatrix * (_RenderingViewMatrix * pagePoint);
    vec2 picture = (clip.xy / clip.w) * 0.5 + 0.5;
    fragColor = texture(_MainTex, picture);
}
)";

// One triangle that covers the viewport; no vertex buffer needed.
constexpr const char* kBackgroundVertex = R"(#version 330 core
uniform mat4 u_uvTransform;
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = (u_uvTransform * vec4(corner, 0.0, 1.0)).xy;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

constexpr const char* kBackgroundFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(_MainTex, v_uv).rgb, 1.0);
}
)";

// Positions in pixels from the top-left corner of the screen.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    vec2 ndc = vec2(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

constexpr const char* kUiFontFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = vec4(v_color.rgb, v_color.a * texture(_MainTex, v_uv).r);
}
)";

constexpr RenderState kOpaque{};
constexpr RenderState kTwoSided{.cullBackFaces = false};
constexpr RenderState kOverlay{
    .cullBackFaces = false, .depthTest = false, .depthWrite = false, .alphaBlend = true};
// Blended over what is behind, hidden by what stands in front, never hiding anything itself.
constexpr RenderState kGroundShadow{.cullBackFaces = false, .depthWrite = false, .alphaBlend = true};
constexpr RenderState kBackground{.cullBackFaces = false, .depthTest = false, .depthWrite = false};

}  // namespace

std::vector<ShaderDefinition> builtinShaders() {
    const PropertyDecl mainTex{"_MainTex", DefaultTexture::White};
    const PropertyDecl color{"_Color", Color::white()};
    return {
        {"Standard", kMeshVertex, kLitFragment, kOpaque, {mainTex, color}},
        {"dobelSided", kMeshVertex, kLitFragment, kTwoSided, {mainTex, color}},
        {"Unlit/Texture", kMeshVertex, kTexturedColourFragment, kOpaque, {mainTex}},
        {std::string(kContactShadowShader),
         kMeshVertex,
         kContactShadowFragment,
         kGroundShadow,
         {{"_Color", Color{0, 0, 0, 0.55f}}}},
        {"Sample/Coloring3D",
         kMeshVertex,
         kColoringFragment,
         kOpaque,
         {mainTex,
          {"_UvPints", Mat4::identity()},
          {"_RenderingViewMatrix", Mat4::identity()},
          {"_RenderingProjectMatrix", Mat4::identity()}}},
        {std::string(kCameraBackgroundShader),
         kBackgroundVertex,
         kBackgroundFragment,
         kBackground,
         {{"_MainTex", DefaultTexture::Black}}},
        {std::string(kUiShader), kUiVertex, kTexturedColourFragment, kOverlay, {mainTex}},
        {std::string(kUiFontShader), kUiVertex, kUiFontFragment, kOverlay, {mainTex}},
    };
}

}  // namespace brindle::gl
