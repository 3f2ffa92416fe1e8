/*
 * Fills a registry with the tables of the engine's own components, each stored under the name
 * given here and under its C++ type. registerBuiltinClasses() passes the whole list as one group,
 * and the registry calls it back at once unless it has run it before. Each add() has the class
 * describe its own fields before the table is stored.
 */
#include "platform/builtin_classes.hpp"

#include "platform/animation.hpp"
#include "platform/animator.hpp"
#include "platform/audio_listener.hpp"
#include "platform/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/camera_image.hpp"
#include "platform/class_registry.hpp"
#include "platform/collider.hpp"
#include "platform/image_target.hpp"
#include "platform/renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_grid_layout_group.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_rect_transform.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

namespace {
void addBuiltinClasses(ClassRegistry& r) {
    // Bases first: a derived class links to its base's table when it is added.
    r.add<Camera>("Camera");
    r.add<ImageTargetBehaviour>("ImageTargetBehaviour");
    r.add<CameraImageRenderer>("CameraImageRenderer");

    r.add<Renderer>("Renderer");
    // addDerived() looks up Renderer by type at this moment. If it were not registered yet, the
    // base link would stay null with nothing logged, and lookups on MeshRenderer would miss
    // Renderer's fields.
    r.addDerived<MeshRenderer, Renderer>("MeshRenderer");
    r.addDerived<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer");
    r.add<MeshFilter>("MeshFilter");

    r.add<Collider>("Collider");
    r.addDerived<BoxCollider, Collider>("BoxCollider");
    r.addDerived<MeshCollider, Collider>("MeshCollider");

    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");

    r.add<Animation>("Animation");
    r.add<Animator>("Animator");

    r.add<ui::Canvas>("Canvas");
    r.add<ui::RectTransform>("RectTransform");
    r.add<ui::Graphic>("Graphic");
    r.addDerived<ui::Text, ui::Graphic>("Text");
    r.addDerived<ui::Image, ui::Graphic>("Image");
    r.addDerived<ui::RawImage, ui::Graphic>("RawImage");
    r.add<ui::Button>("Button");
    r.add<ui::GridLayoutGroup>("GridLayoutGroup");
}
}  // namespace

void registerBuiltinClasses(ClassRegistry& registry) {
    // The function's address is the key the registry remembers the group by, so a repeated call
    // returns before any add() could log a duplicate.
    registry.addGroup(addBuiltinClasses);
}

}  // namespace brindle
