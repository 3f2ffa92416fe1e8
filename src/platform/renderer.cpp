/*
 * Manages a renderer's material slots, finds the mesh to draw and registers fields by name.
 * Reading through material() or materials() can replace a slot's content with a private copy,
 * whereas the shared accessors never copy. The ids of the copies made are what tells them from
 * shared materials.
 */
#include "platform/renderer.hpp"

#include <algorithm>

#include "platform/class_registry.hpp"

namespace brindle {

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterials_ = std::move(materials);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials_.empty()) {
        // Even a null material creates slot 0 here.
        sharedMaterials_.push_back(std::move(material));
    } else {
        sharedMaterials_.front() = std::move(material);
    }
}

std::shared_ptr<Material> Renderer::ownSlot(size_t slot) {
    // A reference, so assigning the copy below replaces the slot itself. Two slots sharing one
    // material end up with separate copies.
    std::shared_ptr<Material>& m = sharedMaterials_[slot];
    if (!m) return nullptr;
    bool own =
        std::find(ownInstanceIds_.begin(), ownInstanceIds_.end(), m->assetId()) != ownInstanceIds_.end();
    if (!own) {
        m = m->instantiate();
        // Remembering the copy's id makes later calls return it instead of copying again.
        ownInstanceIds_.push_back(m->assetId());
    }
    return m;
}

std::shared_ptr<Material> Renderer::material() {
    return sharedMaterials_.empty() ? nullptr : ownSlot(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    // Empty slots yield null, keeping positions in line with the slots.
    for (size_t i = 0; i < sharedMaterials_.size(); ++i) out.push_back(ownSlot(i));
    return out;
}

void Renderer::describe(ClassBuilder<Renderer>& c) {
    c.property<bool>("enabled", &Renderer::enabled, &Renderer::setEnabled)
        .field("materials", &Renderer::sharedMaterials_);
}

void MeshFilter::describe(ClassBuilder<MeshFilter>& c) {
    c.field("mesh", &MeshFilter::mesh_);
}

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    auto* filter = gameObject().getComponent<MeshFilter>();
    return filter ? filter->mesh() : nullptr;
}

void SkinnedMeshRenderer::describe(ClassBuilder<SkinnedMeshRenderer>& c) {
    c.field("sharedMesh", &SkinnedMeshRenderer::sharedMesh_)
        .field("bones", &SkinnedMeshRenderer::bones_)
        .field("rootBone", &SkinnedMeshRenderer::rootBone_);
}

}  // namespace brindle
