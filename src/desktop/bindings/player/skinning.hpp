// Skinning on the CPU: a skinned mesh's vertices moved by its bones, in world space.
//
// Each vertex goes through up to four bones, each as bone.localToWorld * bindPose, weighted.
// The result is drawn with an identity model matrix. A mesh whose weights or bind poses do not
// match its bones cannot be skinned (false), and the renderer draws its rest pose instead.
#pragma once

#include "desktop/backends/gl/gpu_mesh.hpp"
#include "platform/renderer.hpp"

namespace brindle::player {

bool skinMesh(const SkinnedMeshRenderer& renderer, const Mesh& mesh, gl::MeshData& out);

}  // namespace brindle::player
