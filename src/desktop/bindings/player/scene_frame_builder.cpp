/*
 * Fills a frame description with lights, camera passes and draw items, getting GPU handles for the
 * engine's assets from the cache. Both entry points append to the frame's cameras and items, so
 * whatever the caller left in those lists stays there. Renderers are listed once for all passes
 * and are not culled here: a pass carries its camera's mask and an item its object's layer. One
 * mesh buffer serves the skinned renderers in turn, so its contents last only until the next one
 * is skinned.
 */
#include "desktop/bindings/player/scene_frame_builder.hpp"

#include "base/log.hpp"
#include "desktop/bindings/player/skinning.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/transform.hpp"

namespace brindle::player {

namespace {

const std::string kFallbackShader = "Standard";

const gl::DirectionalLight kKeyLight{
    .direction = {0.35f, -0.75f, 0.55f}, .color = {0.75f, 0.73f, 0.7f, 1}, .ambient = {0.3f, 0.3f, 0.32f, 1}};
const gl::FillLight kFillLight{.direction = {-0.7f, -0.2f, 0.45f}, .color = {0.28f, 0.3f, 0.34f, 1}};

void light(gl::FrameDescription& frame) {
    frame.light = kKeyLight;
    frame.fill = kFillLight;
}

// The casts drop fractions instead of rounding: a width of 640.8 becomes 640.
gl::PixelRect viewportOf(const Camera& camera) {
    const Rect r = camera.pixelRect();
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
            static_cast<int>(r.height)};
}

}  // namespace

void SceneFrameBuilder::addScene(gl::FrameDescription& frame) {
    frame.frontFace = gl::FrontFace::Clockwise;
    light(frame);
    for (Camera* camera : Camera::allCameras()) frame.cameras.push_back(passFor(*camera));
    addRenderers(frame);
}

// Takes the camera as given, without asking whether it is enabled, and lists the same renderers as
// addScene().
void SceneFrameBuilder::addCamera(gl::FrameDescription& frame, Camera& camera) {
    frame.frontFace = gl::FrontFace::Clockwise;
    light(frame);
    frame.cameras.push_back(passFor(camera));
    addRenderers(frame);
}

gl::CameraPass SceneFrameBuilder::passFor(Camera& camera) {
    gl::CameraPass pass{.view = camera.worldToCameraMatrix(),
                        .projection = camera.projectionMatrix(),
                        .viewport = viewportOf(camera),
                        .background = camera.backgroundColor(),
                        .cullingMask = static_cast<uint32_t>(camera.cullingMask())};
    // Must come before the alpha is chosen below, which depends on whether the pass has a target.
    if (std::shared_ptr<RenderTexture> target = camera.targetTexture())
        pass.target = cache_.renderTarget(*target);
    const CameraClearFlags flags = camera.clearFlags();
    pass.clearColor = flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
    pass.clearDepth = flags != CameraClearFlags::Nothing;
    // The screen shows no alpha; a render texture keeps the colour's own.
    if (!pass.target) pass.background.a = 1;
    gl::UvTransform uv;
    // The lookup also fills uv, the transform that goes with the picture; with no picture the pass
    // keeps its default cameraImage.
    if (std::shared_ptr<Texture> picture = backgrounds_.find(camera, uv)) {
        pass.cameraImage = {cache_.texture(picture), uv};
    }
    return pass;
}

void SceneFrameBuilder::addRenderers(gl::FrameDescription& frame) {
    for (Renderer* renderer : findObjectsOfType<Renderer>()) {
        if (renderer->isActiveAndEnabled()) addRenderer(frame, *renderer);
    }
}

// A renderer of neither kind below, or one whose mesh yields no handle, adds nothing to the frame.
void SceneFrameBuilder::addRenderer(gl::FrameDescription& frame, Renderer& renderer) {
    gl::MeshHandle mesh{};
    Mat4 model = renderer.transform().localToWorldMatrix();
    if (auto* plain = dynamic_cast<MeshRenderer*>(&renderer)) {
        mesh = cache_.mesh(plain->mesh());
    } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
        const std::shared_ptr<Mesh> shared = skinned->sharedMesh();
        // Skinned vertices already include the object's placement, so the model matrix becomes
        // identity; keeping the renderer's own would apply it twice. When skinning fails, the
        // shared mesh is drawn unskinned with that matrix.
        if (shared && skinMesh(*skinned, *shared, skinned_)) {
            mesh = cache_.replaceMesh(shared, skinned_);
            model = Mat4::identity();
        } else {
            mesh = cache_.mesh(shared);
        }
    }
    if (!mesh) return;
    const int layer = renderer.gameObject().layer();
    // An empty list still draws the mesh once, with no properties. A null slot in a list is
    // skipped instead, so a list of nulls alone draws nothing.
    if (renderer.sharedMaterials().empty()) {
        frame.items.push_back({.mesh = mesh, .shader = kFallbackShader, .model = model, .layer = layer});
        return;
    }
    // Each slot repeats the whole mesh: two materials give two items with the same mesh and
    // matrix.
    for (const std::shared_ptr<Material>& material : renderer.sharedMaterials()) {
        if (!material) continue;
        frame.items.push_back({.mesh = mesh,
                               .shader = shaderFor(*material),
                               .properties = propertiesOf(*material),
                               .model = model,
                               .layer = layer});
    }
}

const std::string& SceneFrameBuilder::shaderFor(const Material& material) {
    if (device_.findShader(material.shaderName())) return material.shaderName();
    // insert() reports true only for a new name, which keeps a missing shader from being logged
    // every frame. The device is still asked on each call, so a shader it gains later is used from
    // then on.
    if (warnedShaders_.insert(material.shaderName()).second) {
        logWarning("no shader \"" + material.shaderName() +
                   "\" on this device; materials using it are drawn with \"" + kFallbackShader + "\"");
    }
    return kFallbackShader;
}

gl::MaterialProperties SceneFrameBuilder::propertiesOf(const Material& material) {
    gl::MaterialProperties out;
    for (const auto& [name, texture] : material.textures()) {
        // A texture without a handle is left out altogether, name included, rather than listed
        // with an empty one.
        if (gl::TextureHandle handle = cache_.texture(texture)) out.textures.push_back({name, handle});
    }
    for (const auto& [name, matrix] : material.matrices()) out.matrices.push_back({name, matrix});
    for (const auto& [name, color] : material.colors()) out.colors.push_back({name, color});
    for (const auto& [name, value] : material.floats()) out.floats.push_back({name, value});
    return out;
}

}  // namespace brindle::player
