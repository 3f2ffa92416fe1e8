// Components that put what a camera renders into on the models below their own object, as the
// models' main texture "_MainTex" (each renderer's own material instance, so the change shows on
// that renderer only):
//   GetTextureCustomHandle  only materials drawn with "dobelSided", the colouring models' shader
//   Get_CaptureOnTexture    every material below it
// They wait until RenderCamera has a target texture and apply it once; when the camera's target
// is replaced, the old texture is released and the new one applied in the next frame. With
// FreezeEnable the camera is disabled before the first frame, so its texture keeps what it holds.
#pragma once

#include <memory>

#include "platform/camera.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class Material;

class CameraTextureOnModels : public Component {
  public:
    Ref<Camera> RenderCamera;
    bool FreezeEnable = false;

    const std::shared_ptr<RenderTexture>& appliedTexture() const { return _rt; }

  protected:
    void start() override;
    void update() override;
    // Whether this material takes the camera's texture.
    virtual bool takes(const Material& material) const = 0;
    // Whether the renderers below are searched at all this frame.
    virtual bool applies() const { return true; }

    bool SkinnedMesh = false;

  private:
    // Skinned or plain renderers below the object, inactive ones included.
    template <class R>
    void applyBelow(const std::shared_ptr<RenderTexture>& texture);

    std::shared_ptr<RenderTexture> _rt;
};

class GetTextureCustomHandle final : public CameraTextureOnModels {
  public:
    static void describe(ClassBuilder<GetTextureCustomHandle>& c);

  protected:
    bool takes(const Material& material) const override;
};

class Get_CaptureOnTexture final : public CameraTextureOnModels {
  public:
    static void describe(ClassBuilder<Get_CaptureOnTexture>& c);

  protected:
    bool takes(const Material&) const override { return true; }
    // The search for skinned renderers below always yields a list, so this holds from the start.
    bool applies() const override { return SkinnedMesh; }
};

}  // namespace brindle
