/*
 * Turns a frame description into GL calls. Items are first resolved once against the device into
 * meshes and shader indices; each camera then filters that list by layer, sorts it and draws it,
 * switching programs only when the shader changes. The resolved lists hold pointers into the frame
 * and the device, so they are meaningful only during the render call that filled them. GL state
 * persists between draws, so each draw sets the culling, depth and blend state it depends on.
 */
#include "desktop/backends/gl/renderer.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "desktop/backends/gl/async_screen_reader.hpp"
#include "desktop/backends/gl/builtin_shaders.hpp"
#include "desktop/backends/gl/screen_readback.hpp"

namespace brindle::gl {
namespace {

// Returns the first value with that name, or null when there is none, so callers can tell an
// absent value from a zero one. The pointer goes into `values` and lasts only while that vector is
// unchanged.
template <class T>
const T* findNamed(const std::vector<NamedValue<T>>& values, const std::string& name) {
    for (const NamedValue<T>& value : values) {
        if (value.name == name) return &value.value;
    }
    return nullptr;
}

bool layerVisible(uint32_t cullingMask, int layer) {
    // The range check comes first because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined. With mask 5 (binary 101), layers 0 and 2 are visible and layer 1 is not.
    return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
}

}  // namespace

Renderer::Renderer(GpuDevice& device) : device_(device) {}

FrameResult Renderer::render(const FrameDescription& frame) {
    drawCalls_ = 0;
    glFrontFace(frame.frontFace == FrontFace::Clockwise ? GL_CW : GL_CCW);
    glCullFace(GL_BACK);
    // Less-or-equal lets a surface drawn again at exactly the same depth pass the test.
    glDepthFunc(GL_LEQUAL);
    resolveItems(frame);
    for (const CameraPass& camera : frame.cameras) renderCamera(frame, camera);
    // Queued after the cameras but before the interface is drawn, with the screen bound rather
    // than the last camera's target.
    if (frame.cameraReader) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        frame.cameraReader->queue(frame.screenWidth, frame.screenHeight, std::chrono::steady_clock::now());
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    if (frame.screenWidth > 0 && frame.screenHeight > 0) {
        drawCalls_ += ui_.draw(device_, frame.ui, frame.screenWidth, frame.screenHeight);
    }

    FrameResult result;
    result.readbacks.reserve(frame.readbacks.size());
    for (const ScreenReadback& request : frame.readbacks) {
        Result<Image> image = readScreen(frame.screenWidth, frame.screenHeight, request.rect);
        if (!image) logError(image.error().message);
        // A failed read still takes its place in the list, so result i keeps belonging to request
        // i.
        result.readbacks.push_back(image ? std::move(image).value() : Image{});
    }
    result.drawCalls = drawCalls_;
    return result;
}

// Runs once per frame, so several cameras share the lookups and each unknown shader is met here
// rather than per camera. The frame's item order is kept, which the later stable sort relies on
// for blended items.
void Renderer::resolveItems(const FrameDescription& frame) {
    resolved_.clear();
    for (const DrawItem& item : frame.items) {
        const GpuMesh* mesh = device_.mesh(item.mesh);
        if (mesh == nullptr) continue;
        const std::optional<size_t> shader = device_.findShader(item.shader);
        if (!shader) {
            warnOnce("shader:" + item.shader,
                     "no shader named \"" + item.shader + "\"; its items are not drawn");
            continue;
        }
        const bool blended = device_.shader(*shader).definition().state.alphaBlend;
        resolved_.push_back({&item, mesh, *shader, blended});
    }
}

void Renderer::renderCamera(const FrameDescription& frame, const CameraPass& camera) {
    int targetWidth = frame.screenWidth, targetHeight = frame.screenHeight;
    GLuint framebuffer = 0;
    if (camera.target) {
        const GpuRenderTarget* target = device_.renderTarget(camera.target);
        // Only this camera is dropped; the others in the frame still draw.
        if (target == nullptr) {
            warnOnce("target:" + std::to_string(camera.target.id),
                     "a camera draws into a destroyed render target; skipped");
            return;
        }
        framebuffer = target->framebuffer;
        targetWidth = target->width;
        targetHeight = target->height;
    }
    const PixelRect viewport =
        camera.viewport.empty() ? PixelRect{0, 0, targetWidth, targetHeight} : camera.viewport;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // Clearing ignores the viewport; the scissor keeps a side-by-side camera's clear to its half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    GLbitfield clearBits = 0;
    if (camera.clearColor) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
        clearBits |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearDepth) {
        // Depth clears obey the depth mask, and an earlier draw without depth writes may have left
        // it off; the clear would then do nothing.
        glDepthMask(GL_TRUE);
        clearBits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearBits != 0) glClear(clearBits);
    if (camera.cameraImage.texture) drawCameraImage(camera.cameraImage);

    visible_.clear();
    for (const VisibleItem& item : resolved_) {
        if (layerVisible(camera.cullingMask, item.item->layer)) visible_.push_back(item);
    }
    // Opaque first, grouped by shader then mesh; blended after, in the order given.
    std::stable_sort(visible_.begin(), visible_.end(), [](const VisibleItem& a, const VisibleItem& b) {
        if (a.blended != b.blended) return !a.blended;
        // Two blended items compare equal in both directions, so the stable sort leaves them in
        // order. Opaque A with shader 2, blended B, opaque C with shader 1 and blended D come out
        // as C, A, B, D.
        if (a.blended) return false;
        if (a.shader != b.shader) return a.shader < b.shader;
        return a.mesh->vertexArray < b.mesh->vertexArray;
    });
    // Starts at null for each camera, so the first item always sets the program and its uniforms,
    // even if the previous camera ended with the same shader: the view and projection may differ.
    ShaderProgram* current = nullptr;
    for (const VisibleItem& item : visible_) {
        ShaderProgram& program = device_.shader(item.shader);
        if (&program != current) {
            useProgramFor(program, camera, frame.light, frame.fill);
            current = &program;
        }
        drawItem(item, program);
    }
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::drawCameraImage(const CameraBackground& background) {
    const std::optional<size_t> index = device_.findShader(kCameraBackgroundShader);
    const GpuTexture* texture = device_.texture(background.texture);
    if (!index || texture == nullptr) return;
    ShaderProgram& program = device_.shader(*index);
    program.use();
    // Passing true for two-sided turns culling off, so the triangle shows whichever winding counts
    // as the front.
    applyRenderState(program.definition().state, true);
    glUniformMatrix4fv(program.builtins().uvTransform, 1, GL_FALSE, background.uv.matrix.m.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    program.setTextureSlot("_MainTex", 0);
    // Core-profile GL refuses to draw without a bound vertex array, even when the shader builds
    // its three vertices itself.
    glBindVertexArray(device_.emptyVertexArray());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

// Sets the uniforms shared by all items of one camera, once per program switch, since a program
// keeps its uniform values between draws. The program must be in use first, as glUniform calls
// write to the current one. GL ignores location -1, so a shader without lighting needs no special
// case.
void Renderer::useProgramFor(ShaderProgram& program, const CameraPass& camera, const DirectionalLight& light,
                             const FillLight& fill) {
    program.use();
    const BuiltinUniforms& at = program.builtins();
    glUniformMatrix4fv(at.view, 1, GL_FALSE, camera.view.m.data());
    glUniformMatrix4fv(at.projection, 1, GL_FALSE, camera.projection.m.data());
    const Vec3 direction = light.direction.normalized();
    glUniform3f(at.lightDirection, direction.x, direction.y, direction.z);
    glUniform3f(at.lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(at.ambientColor, light.ambient.r, light.ambient.g, light.ambient.b);
    const Vec3 fillDirection = fill.direction.normalized();
    glUniform3f(at.fillDirection, fillDirection.x, fillDirection.y, fillDirection.z);
    glUniform3f(at.fillColor, fill.color.r, fill.color.g, fill.color.b);
}

// The shader's declarations drive this: the type of each default picks both the list to search and
// the fallback. Material values that are undeclared, or given under another type, are not used.
// Defaults are written too, because a value set for the previous item would otherwise remain in
// the program.
void Renderer::applyMaterial(ShaderProgram& program, const MaterialProperties& properties) {
    const std::vector<PropertyDecl>& declared = program.definition().properties;
    int textureSlot = 0;
    for (size_t i = 0; i < declared.size(); ++i) {
        const PropertyDecl& property = declared[i];
        const GLint location = program.propertyLocation(i);
        if (const auto* fallback = std::get_if<DefaultTexture>(&property.defaultValue)) {
            const TextureHandle* handle = findNamed(properties.textures, property.name);
            const GpuTexture* texture = handle ? device_.texture(*handle) : nullptr;
            // Texture units are numbered by texture properties alone: texture, colour, texture
            // gives units 0 and 1. A missing or stale handle falls back to the declared default
            // texture.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureSlot));
            glBindTexture(GL_TEXTURE_2D, texture ? texture->name : device_.defaultTexture(*fallback));
            glUniform1i(location, textureSlot);
            ++textureSlot;
        } else if (const auto* color = std::get_if<Color>(&property.defaultValue)) {
            const Color* given = findNamed(properties.colors, property.name);
            const Color value = given ? *given : *color;
            glUniform4f(location, value.r, value.g, value.b, value.a);
        } else if (const auto* matrix = std::get_if<Mat4>(&property.defaultValue)) {
            const Mat4* given = findNamed(properties.matrices, property.name);
            glUniformMatrix4fv(location, 1, GL_FALSE, (given ? *given : *matrix).m.data());
        } else if (const auto* number = std::get_if<float>(&property.defaultValue)) {
            const float* given = findNamed(properties.floats, property.name);
            glUniform1f(location, given ? *given : *number);
        }
    }
}

void Renderer::drawItem(const VisibleItem& visible, ShaderProgram& program) {
    const DrawItem& item = *visible.item;
    const BuiltinUniforms& at = program.builtins();
    glUniformMatrix4fv(at.model, 1, GL_FALSE, item.model.m.data());
    // The inverse is computed only for shaders that use it. The inverse transpose keeps normals
    // perpendicular under uneven scaling: with x doubled, normal (1,1,0) becomes (0.5,1,0), still
    // at right angles to the edge (1,-1,0), now (2,-1,0).
    if (at.normalMatrix >= 0) {
        const Mat4 normalMatrix = item.model.inverse().transpose();
        glUniformMatrix4fv(at.normalMatrix, 1, GL_FALSE, normalMatrix.m.data());
    }
    applyMaterial(program, item.properties);
    applyRenderState(program.definition().state, item.twoSided);
    glBindVertexArray(visible.mesh->vertexArray);
    // The null pointer is an offset of 0 into the index buffer recorded in the bound vertex array.
    glDrawElements(GL_TRIANGLES, visible.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

// Every switch is set on or off explicitly, so nothing carries over from the previous draw. An
// item marked two-sided overrides the shader's culling.
void Renderer::applyRenderState(const RenderState& state, bool twoSided) {
    if (state.cullBackFaces && !twoSided) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (state.depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    if (state.alphaBlend) {
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that opaque targets stay opaque: alpha 0.5 over 1 gives
        // 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void Renderer::warnOnce(const std::string& key, const std::string& message) {
    // insert reports true only for a new key. Keys carry a prefix such as "shader:" so that
    // different kinds of warning cannot silence each other.
    if (warned_.insert(key).second) logWarning(message);
}

}  // namespace brindle::gl
