/*
 * Each frame compares the camera's target texture with the one held in _rt and, when a first
 * target appears, hands it to the materials that the subclass accepts. _rt is both the record of
 * what was applied and the guard against applying it again.
 */
#include "colouring/camera_texture_on_models.hpp"

#include "platform/class_registry.hpp"
#include "platform/material.hpp"
#include "platform/renderer.hpp"

namespace brindle {

void CameraTextureOnModels::start() {
    if (FreezeEnable && RenderCamera) RenderCamera->setEnabled(false);
    // Set whatever FreezeEnable says; Get_CaptureOnTexture::applies() returns this flag.
    SkinnedMesh = true;
}

void CameraTextureOnModels::update() {
    if (!RenderCamera) return;
    const std::shared_ptr<RenderTexture> target = RenderCamera->targetTexture();
    // An empty _rt means nothing is applied yet. It is filled even when applies() refuses, so that
    // target is not tried again.
    if (!_rt && target) {
        _rt = target;
        if (applies()) {
            applyBelow<SkinnedMeshRenderer>(target);
            applyBelow<MeshRenderer>(target);
        }
    }
    // If the target changes from A to B, this frame releases A and empties _rt; the next frame
    // finds it empty and applies B.
    if (_rt && _rt != RenderCamera->targetTexture()) {
        _rt->release();
        _rt.reset();
    }
}

template <class R>
void CameraTextureOnModels::applyBelow(const std::shared_ptr<RenderTexture>& texture) {
    for (R* renderer : gameObject().getComponentsInChildren<R>(true)) {
        std::shared_ptr<Material> own = renderer->material();
        if (own && takes(*own)) own->setMainTexture(texture);
    }
}

bool GetTextureCustomHandle::takes(const Material& material) const {
    return material.shaderName() == "dobelSided";
}

namespace {

// The fields both helpers share, declared on the class the scene names.
template <class C>
void describeShared(ClassBuilder<C>& c) {
    // The members belong to the base class, so the casts turn them into member pointers of C, the
    // class being described.
    c.field("RenderCamera", static_cast<Ref<Camera> C::*>(&CameraTextureOnModels::RenderCamera))
        .field("FreezeEnable", static_cast<bool C::*>(&CameraTextureOnModels::FreezeEnable));
}

}  // namespace

void GetTextureCustomHandle::describe(ClassBuilder<GetTextureCustomHandle>& c) {
    describeShared(c);
}

void Get_CaptureOnTexture::describe(ClassBuilder<Get_CaptureOnTexture>& c) {
    describeShared(c);
}

}  // namespace brindle
