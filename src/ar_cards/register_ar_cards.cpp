/*
 * Adds the AR card scene's components to a class registry, each under a string equal to its type's
 * name, letter case included. The colouring classes go in first, through their own function; the
 * AR classes follow as one group.
 */
#include "ar_cards/register_ar_cards.hpp"

#include "ar_cards/audio_desc.hpp"
#include "ar_cards/card_presentation.hpp"
#include "ar_cards/clip_holders.hpp"
#include "ar_cards/image_tracker.hpp"
#include "ar_cards/main_control.hpp"
#include "ar_cards/menu_ar.hpp"
#include "ar_cards/menu_info.hpp"
#include "ar_cards/tools_menu.hpp"
#include "colouring/register_colouring.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {
void addArCardsClasses(ClassRegistry& registry) {
    registry.add<MainControl>("MainControl");
    registry.add<ImageTracker>("ImageTracker");
    registry.add<CardPresentation>("CardPresentation");
    registry.add<menuInfo>("menuInfo");
    registry.add<MenuAR>("MenuAR");
    registry.add<AudioDesc>("AudioDesc");
    registry.add<AudioClipData>("AudioClipData");
    registry.add<Clips>("Clips");
    registry.add<listSound>("listSound");
    registry.add<thisClip>("thisClip");
    registry.add<toolsMenu>("toolsMenu");
}
}  // namespace

void registerArCardsClasses(ClassRegistry& registry) {
    // The page targets hand colouring pages to the page-capture component.
    registerColouringClasses(registry);
    // The function is handed over uncalled, so the registry decides when it runs; calling it here
    // would repeat every add on each registration.
    registry.addGroup(addArCardsClasses);
}

}  // namespace brindle
