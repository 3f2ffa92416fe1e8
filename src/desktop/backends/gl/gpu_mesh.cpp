/*
 * Checks mesh data and uploads it as one vertex buffer, one index buffer and a vertex array that
 * records how to read them. uploadMesh() validates before touching GL, packs the streams one after
 * another at the offsets from layoutOf(), and points each attribute at its stream. If GL reports
 * an error, the partly built mesh is released and the error returned; otherwise the caller owns
 * the GL objects until releaseMesh().
 */
#include "desktop/backends/gl/gpu_mesh.hpp"

#include <cstring>

#include "desktop/backends/gl/gl_errors.hpp"

namespace brindle::gl {
namespace {

// One interleaved-by-stream buffer: all positions, then all normals, uvs, colours.
struct StreamLayout {
    size_t positions = 0, normals = 0, uvs = 0, colors = 0, total = 0;
};

// Each stream starts where the previous one ends, and an empty one takes no room. With 12-byte
// Vec3 and 8-byte Vec2, 4 positions and 4 uvs alone give normals = uvs = 48 and colors = total =
// 80.
StreamLayout layoutOf(const MeshData& data) {
    StreamLayout layout;
    layout.positions = 0;
    layout.normals = layout.positions + data.positions.size() * sizeof(Vec3);
    layout.uvs = layout.normals + data.normals.size() * sizeof(Vec3);
    layout.colors = layout.uvs + data.uvs.size() * sizeof(Vec2);
    layout.total = layout.colors + data.colors.size() * sizeof(Color);
    return layout;
}

template <class T>
void copyStream(std::vector<unsigned char>& bytes, size_t offset, const std::vector<T>& stream) {
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!stream.empty()) std::memcpy(bytes.data() + offset, stream.data(), stream.size() * sizeof(T));
}

void enableStream(GLuint location, GLint components, size_t offset, bool present) {
    if (!present) {
        // A disabled attribute reads its constant value instead, such as the white GpuDevice sets
        // for colours.
        glDisableVertexAttribArray(location);
        return;
    }
    glEnableVertexAttribArray(location);
    // Stride 0 means tightly packed elements, and the pointer argument is a byte offset into the
    // buffer bound to GL_ARRAY_BUFFER at this moment.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
}

}  // namespace

Status<> validateMesh(const MeshData& data) {
    const size_t count = data.positions.size();
    if (count == 0) return Error{"mesh has no positions"};
    if (!data.normals.empty() && data.normals.size() != count)
        return Error{"mesh has a normal count unlike its positions"};
    if (!data.uvs.empty() && data.uvs.size() != count)
        return Error{"mesh has a uv count unlike its positions"};
    if (!data.colors.empty() && data.colors.size() != count)
        return Error{"mesh has a colour count unlike its positions"};
    // Empty needs its own test, because 0 % 3 is 0 and would pass.
    if (data.indices.empty() || data.indices.size() % 3 != 0)
        return Error{"mesh index count is not a multiple of three"};
    // An index past the end would make a draw read outside the vertex buffer: with 4 vertices, 3
    // is the last one allowed.
    for (uint32_t index : data.indices) {
        if (index >= count)
            return Error{"mesh index " + std::to_string(index) + " is past its " + std::to_string(count) +
                         " vertices"};
    }
    return {};
}

Result<GpuMesh> uploadMesh(const MeshData& data) {
    if (Status<> valid = validateMesh(data); !valid) return valid.error();

    const StreamLayout layout = layoutOf(data);
    std::vector<unsigned char> bytes(layout.total);
    copyStream(bytes, layout.positions, data.positions);
    copyStream(bytes, layout.normals, data.normals);
    copyStream(bytes, layout.uvs, data.uvs);
    copyStream(bytes, layout.colors, data.colors);

    GpuMesh mesh;
    discardGlErrors();
    glGenVertexArrays(1, &mesh.vertexArray);
    glBindVertexArray(mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.indexBuffer);
    // This binding is stored in the bound vertex array, so the array must be bound before it and
    // stay bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    enableStream(kAttribPosition, 3, layout.positions, true);
    enableStream(kAttribNormal, 3, layout.normals, !data.normals.empty());
    enableStream(kAttribUv, 2, layout.uvs, !data.uvs.empty());
    enableStream(kAttribColor, 4, layout.colors, !data.colors.empty());
    // Unbound so that later index buffer or attribute calls do not alter this mesh.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());

    if (Status<> flags = takeGlError(); !flags) {
        releaseMesh(mesh);
        return Error{"mesh upload failed: " + flags.error().message};
    }
    return mesh;
}

void releaseMesh(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteVertexArrays(1, &mesh.vertexArray);
    // GL may hand the deleted names out again, so the struct must not keep them.
    mesh = {};
}

}  // namespace brindle::gl
