// Renderers: the components that make an object's mesh visible, with their materials.
//
// A renderer draws with the materials in its slots (sharedMaterials). material() gives the
// renderer a copy of slot 0 of its own, the first time it is asked, and puts that copy in the
// slot: from then on changes to it show on this renderer only and leave the material asset that
// other renderers share untouched. sharedMaterial() reads the slot as it is (the copy, once made).
// materials() does the same for every slot.
//
// Which mesh is drawn: a MeshRenderer draws the MeshFilter's mesh of its object; a
// SkinnedMeshRenderer carries its mesh and the bones that deform it. The renderer backend reads
// these; nothing here draws.
#pragma once

#include <memory>
#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/material.hpp"
#include "platform/mesh.hpp"
#include "platform/transform.hpp"

namespace brindle {

class Renderer : public Component {
  public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of slot 0 (null when the slot is empty).
    std::shared_ptr<Material> material();
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();

    static void describe(ClassBuilder<Renderer>& c);

  protected:
    Renderer() = default;

  private:
    std::shared_ptr<Material> ownSlot(size_t slot);

    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    std::vector<uint64_t> ownInstanceIds_;
};

class MeshFilter final : public Component {
  public:
    std::shared_ptr<Mesh> mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    static void describe(ClassBuilder<MeshFilter>& c);

  private:
    std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer final : public Renderer {
  public:
    // The mesh of the object's MeshFilter, or null.
    std::shared_ptr<Mesh> mesh() const;
};

class SkinnedMeshRenderer final : public Renderer {
  public:
    std::shared_ptr<Mesh> sharedMesh() const { return sharedMesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh_ = std::move(mesh); }
    // Bone i deforms the vertices whose BoneWeight names index i.
    const std::vector<Ref<Transform>>& bones() const { return bones_; }
    void setBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
    Ref<Transform> rootBone() const { return rootBone_; }
    void setRootBone(Ref<Transform> bone) { rootBone_ = bone; }

    static void describe(ClassBuilder<SkinnedMeshRenderer>& c);

  private:
    std::shared_ptr<Mesh> sharedMesh_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
};

}  // namespace brindle
