// ImageTracker: shows a target's content while the camera tracks it, hides it otherwise.
//
// It sits beside the ImageTargetBehaviour of every card and every colouring page and follows
// its found and lost events. The object's name decides the kind: a name containing "Card"
// (case-sensitive) is a card, anything else a colouring page.
//   card     child 0 is the upright holder, child 1 the turned holder; on found the model in
//            either holder is shown and its spoken name plays (the audio source of
//            MC->object3dList[positionObj]), and `logo` is shown
//   page     child 1 holds the model, child 2 a second group with its own sound; on found the
//            page is handed to the scene's GetUVMeshFromMarker and a kept colouring (from
//            ColoringSaveData, or the last capture) is put back on ColoringMaterial
// On lost both kinds hide those children; every renderer and collider below the target is
// disabled while it is lost, so nothing shows or takes touches whatever its active flags say.
// Before the first frame every target hides itself (and shows itself again at once if it is
// already tracked, as a found reported in the first frame comes before that step).
// Analytics get the object name with every "_Unlock" removed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ar_cards/main_control.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "colouring/kept_colouring_holder.hpp"
#include "colouring/saved_texture_meta.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/image_target.hpp"
#include "platform/material.hpp"

namespace brindle {

class ImageTracker : public Component, public KeptColouringHolder {
  public:
    std::shared_ptr<Material> ColoringMaterial;
    int positionObj = 0;
    Ref<GameObject> logo;
    Ref<MainControl> MC;
    Ref<ImageTargetBehaviour> _imageTarget;
    Ref<GetUVMeshFromMarker> getUVMeshFromMarker;

    const std::optional<SavedTextureMeta>& coloringTextureMeta() const { return _coloringTextureMeta; }
    void setColoringTextureMeta(std::optional<SavedTextureMeta> meta) override {
        _coloringTextureMeta = std::move(meta);
    }
    const std::shared_ptr<Texture2D>& coloringTexture2D() const { return _coloringTexture2D; }
    void setColoringTexture2D(std::shared_ptr<Texture2D> texture) override {
        _coloringTexture2D = std::move(texture);
    }

    void OnTracked();
    void OnUntracked();

    bool isCardTarget() const;
    std::string analyticsKey() const;

    static void describe(ClassBuilder<ImageTracker>& c);

  protected:
    void awake() override;
    void start() override;

  private:
    void trackedCard();
    void trackedColouring();
    void putKeptColouringBack();
    void showContent(bool shown);

    std::optional<SavedTextureMeta> _coloringTextureMeta;
    std::shared_ptr<Texture2D> _coloringTexture2D;
    std::shared_ptr<RenderTexture> keptColouring_;
};

}  // namespace brindle
