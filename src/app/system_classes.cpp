/*
 * Fills the class registry and the asset database with what scene files can name, by calling the
 * register functions of the engine and of the features. The engine's own classes go in first, then
 * the Transform action defined here, then the features. A new feature needs its call in
 * registerSystemClasses() for its components to be registered with the others.
 */
#include "app/system_classes.hpp"

#include "ar_cards/register_ar_cards.hpp"
#include "capture/register_capture.hpp"
#include "colouring/register_colouring.hpp"
#include "desktop/bindings/tracking/register_tracking.hpp"
#include "interaction/register_interaction.hpp"
#include "localisation/register_localisation.hpp"
#include "platform/builtin_asset_loaders.hpp"
#include "platform/builtin_classes.hpp"
#include "platform/class_registry.hpp"
#include "remote/register_remote.hpp"
#include "shell/register_shell.hpp"
#include "stereo/register_stereo.hpp"

namespace brindle {

namespace {
// Bindings reach an object itself through its Transform: {"component": "Transform",
// "method": "SetActive", "arg": false} hides a panel.
void addObjectActions(ClassRegistry& registry) {
    ClassInfo* transform = registry.add<Transform>("Transform");
    // Without a new entry there is nothing to attach the action to.
    if (!transform) return;
    transform->create = nullptr;  // every object has one already
    // Registered on Transform, but it acts on the object that owns the Transform.
    ClassBuilder<Transform>(*transform).action<bool>("SetActive", [](Transform& t, bool active) {
        t.gameObject().setActive(active);
    });
}
}  // namespace

void registerSystemClasses(ClassRegistry& registry) {
    registerBuiltinClasses(registry);
    registry.addGroup(addObjectActions);
    tracking::registerTrackingClasses(registry);
    registerShellClasses(registry);
    registerLocalisationClasses(registry);
    registerColouringClasses(registry);
    registerArCardsClasses(registry);
    registerInteractionClasses(registry);
    registerRemoteClasses(registry);
    registerCaptureClasses(registry);
    registerStereoClasses(registry);
}

void registerSystemAssetLoaders(AssetDatabase& assets, ImageCodec& codec) {
    registerBuiltinAssetLoaders(assets);
    // Registered apart from the built-in loaders because it also needs the image codec.
    registerTextureLoader(assets, codec);
}

}  // namespace brindle
