// Triangle meshes on the GPU: one vertex array with positions, normals, texture coordinates and
// optional colours at fixed attribute locations (see kAttrib*), drawn with 32-bit indices.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "platform/math.hpp"

namespace brindle::gl {

inline constexpr GLuint kAttribPosition = 0;
inline constexpr GLuint kAttribNormal = 1;
inline constexpr GLuint kAttribUv = 2;
inline constexpr GLuint kAttribColor = 3;

// Normals, uvs and colours are either empty or one per position; a missing stream reads as
// normal (0,0,0), uv (0,0) and colour white in the shaders.
struct MeshData {
    std::vector<Vec3> positions{};
    std::vector<Vec3> normals{};
    std::vector<Vec2> uvs{};
    std::vector<Color> colors{};
    std::vector<uint32_t> indices{};  // three per triangle
};

// Says what is wrong with the data, if anything: success when it can be uploaded.
Status<> validateMesh(const MeshData& data);

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

Result<GpuMesh> uploadMesh(const MeshData& data);
void releaseMesh(GpuMesh& mesh);

}  // namespace brindle::gl
