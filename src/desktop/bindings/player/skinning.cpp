/*
 * Computes one matrix per bone, then blends each vertex's position and normal through them. The
 * texture coordinates, colours and indices are copied unchanged. The checks come before the first
 * write, so a false result leaves the output as it was.
 */
#include "desktop/bindings/player/skinning.hpp"

#include <vector>

namespace brindle::player {

bool skinMesh(const SkinnedMeshRenderer& renderer, const Mesh& mesh, gl::MeshData& out) {
    const std::vector<Ref<Transform>>& bones = renderer.bones();
    const std::vector<BoneWeight>& weights = mesh.boneWeights();
    const std::vector<Mat4>& bindPoses = mesh.bindPoses();
    if (bones.empty() || weights.size() != mesh.positions().size() || bindPoses.size() != bones.size())
        return false;

    // A missing bone keeps the identity, so its share of a vertex is the rest position.
    std::vector<Mat4> skin(bones.size(), Mat4::identity());
    for (size_t i = 0; i < bones.size(); ++i) {
        if (const Transform* bone = bones[i].get()) skin[i] = bone->localToWorldMatrix() * bindPoses[i];
    }
    const bool hasNormals = mesh.normals().size() == mesh.positions().size();
    out.positions.resize(mesh.positions().size());
    out.normals.resize(hasNormals ? mesh.positions().size() : 0);
    for (size_t v = 0; v < mesh.positions().size(); ++v) {
        Vec3 position{}, normal{};
        float total = 0;
        for (size_t k = 0; k < 4; ++k) {
            const float w = weights[v].weight[k];
            const int bone = weights[v].boneIndex[k];
            // A skipped influence is left out of the total as well, so the others fill its place:
            // valid weights 0.5 and 0.25 are divided by 0.75.
            if (w <= 0 || bone < 0 || static_cast<size_t>(bone) >= skin.size()) continue;
            const Mat4& m = skin[static_cast<size_t>(bone)];
            position += m.multiplyPoint3x4(mesh.positions()[v]) * w;
            if (hasNormals) normal += m.multiplyVector(mesh.normals()[v]) * w;
            total += w;
        }
        // Weights that do not add up to one are normalised; a vertex with none stays where it is.
        out.positions[v] = total > 0 ? position / total : mesh.positions()[v];
        // Normalising makes the division by the total unnecessary for normals.
        if (hasNormals) out.normals[v] = total > 0 ? normal.normalized() : mesh.normals()[v];
    }
    out.uvs = mesh.uv();
    out.colors.clear();
    for (Color32 c : mesh.colors()) out.colors.push_back(Color::fromColor32(c));
    out.indices = mesh.indices();
    return true;
}

}  // namespace brindle::player
