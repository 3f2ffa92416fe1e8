/*
 * Turns the interface quads of a frame into one list of vertices and draws it with one call for
 * each run of neighbours that share a texture and a glyph-atlas flag. The constructor records the
 * vertex layout once in a vertex array; each draw refills the list, uploads it, sets blend and
 * depth state, then walks the runs in order. A current GL context is needed for construction,
 * drawing and destruction alike.
 */
#include "desktop/backends/gl/ui_batch.hpp"

#include <cstddef>

#include "desktop/backends/gl/builtin_shaders.hpp"
#include "desktop/backends/gl/gpu_mesh.hpp"

namespace brindle::gl {
namespace {

constexpr int kVerticesPerQuad = 6;

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as
// a byte offset into that buffer.
const void* offsetOf(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

}  // namespace

UiBatch::UiBatch() {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // Has to be bound before the attribute calls, because each glVertexAttribPointer stores the
    // buffer bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(Vertex, x)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(Vertex, u)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

UiBatch::~UiBatch() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiBatch::appendQuad(const UiQuad& quad) {
    const float left = quad.rect.x, right = quad.rect.x + quad.rect.width;
    const float top = quad.rect.y, bottom = quad.rect.y + quad.rect.height;
    // The quad's top edge shows the top of the picture: the uv rectangle's high-v side.
    const float u0 = quad.uv.x, u1 = quad.uv.x + quad.uv.width;
    // With uv y 0.25 and height 0.5, the top edge gets v 0.75 and the bottom edge v 0.25.
    const float vTop = quad.uv.y + quad.uv.height, vBottom = quad.uv.y;
    const Color c = quad.color;
    const Vertex topLeft{left, top, u0, vTop, c.r, c.g, c.b, c.a};
    const Vertex topRight{right, top, u1, vTop, c.r, c.g, c.b, c.a};
    const Vertex bottomLeft{left, bottom, u0, vBottom, c.r, c.g, c.b, c.a};
    const Vertex bottomRight{right, bottom, u1, vBottom, c.r, c.g, c.b, c.a};
    // Two triangles sharing the diagonal from topLeft to bottomRight. The count must stay equal to
    // kVerticesPerQuad, from which draw computes its offsets.
    vertices_.insert(vertices_.end(), {topLeft, bottomLeft, bottomRight, topLeft, bottomRight, topRight});
}

int UiBatch::draw(GpuDevice& device, const std::vector<UiQuad>& quads, int screenWidth, int screenHeight) {
    const std::optional<size_t> plain = device.findShader(kUiShader);
    const std::optional<size_t> font = device.findShader(kUiFontShader);
    // Returns before any GL state is touched, so 0 can also mean that a shader was not found.
    if (quads.empty() || !plain || !font) return 0;

    vertices_.clear();
    for (const UiQuad& quad : quads) appendQuad(quad);
    glBindVertexArray(vertexArray_);
    // The array buffer binding is not part of the vertex array's state, so the upload needs it
    // bound again.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of 1: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where
    // the colour factors would give only 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    int drawCalls = 0;
    const ShaderProgram* current = nullptr;
    for (size_t first = 0; first < quads.size();) {
        size_t end = first + 1;
        // Textures A A B A give three runs, [0,2), [2,3) and [3,4). The last A is not joined to
        // the first two, since that would change which quad covers which.
        while (end < quads.size() && quads[end].texture == quads[first].texture &&
               quads[end].glyphAtlas == quads[first].glyphAtlas) {
            ++end;
        }
        ShaderProgram& program = device.shader(quads[first].glyphAtlas ? *font : *plain);
        // Uniform values stay with their program, so they are set only when the program changes,
        // and after use() because the setters act on the program in use.
        if (&program != current) {
            program.use();
            glUniform2f(program.builtins().screenSize, static_cast<float>(screenWidth),
                        static_cast<float>(screenHeight));
            program.setTextureSlot("_MainTex", 0);
            current = &program;
        }
        const GpuTexture* texture = device.texture(quads[first].texture);
        glBindTexture(GL_TEXTURE_2D, texture ? texture->name : device.defaultTexture(DefaultTexture::White));
        // A run of quads 2 to 4 starts at vertex 12 and draws 18 vertices.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first) * kVerticesPerQuad,
                     static_cast<GLsizei>(end - first) * kVerticesPerQuad);
        ++drawCalls;
        first = end;
    }
    glDisable(GL_BLEND);
    // glClear obeys the depth mask, so leaving it off would stop a later depth clear from having
    // any effect.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return drawCalls;
}

}  // namespace brindle::gl
