#include "ar_cards/register_ar_cards.hpp"

#include "ar_cards/audio_desc.hpp"
#include "ar_cards/clip_holders.hpp"
#include "ar_cards/image_tracker.hpp"
#include "ar_cards/main_control.hpp"
#include "ar_cards/menu_info.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"

namespace brindle {

void registerArCardsClasses(ClassRegistry& registry) {
    if (registry.find("MainControl")) return;
    registry.add<MainControl>("MainControl");
    registry.add<ImageTracker>("ImageTracker");
    registry.add<menuInfo>("menuInfo");
    registry.add<AudioDesc>("AudioDesc");
    registry.add<AudioClipData>("AudioClipData");
    registry.add<Clips>("Clips");
    registry.add<listSound>("listSound");
    registry.add<thisClip>("thisClip");
    if (!registry.find("GetUVMeshFromMarker")) registry.add<GetUVMeshFromMarker>("GetUVMeshFromMarker");
}

}  // namespace brindle
