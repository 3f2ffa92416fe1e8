// GallerySave: the colouring gallery, on a scene object of the colouring scene's gallery view.
//
// Each time its object becomes active it lists the gallery pictures of TexData/Gallery/ under
// the persistent data folder as entries under `ContentImage` (copies of `DummyImage` showing
// the picture), oldest first: of N pictures the oldest gets list index N - 1, the newest 0, and
// each entry is named picture file name + "_" + list index ("7_Cat_.jpg_3"). The entry's
// buttons hand the entry to ReviewerMap (show it on its model) and to checkDelObject (choose
// it for deletion, kept under the setting "selectdeleteobject" for Deletemap).
//
// Showing an entry of page P activates every model holder under `galleryMenu[2]` whose name
// contains P and deactivates the others; each shown model's material (`ColoringMaterial[k]`
// for holder k) draws the picture through the colour-mapping shader with the matrices of the
// entry's mapping file, from a render texture of its own. The render textures of a showing are
// released when the next showing starts (and when the component goes).
//
// Names become paths only after they are checked (gallery_names.hpp): a picture file name
// that is not of the gallery's shape is left out of the list, and an entry name that is not
// refuses the showing or the deletion, with a log line and nothing touched. A picture that does
// not decode is left out of the list; an entry whose mapping file is missing or unreadable is
// not shown. Either way the list and the view stay as they were.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "colouring/coloring_menu.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/material.hpp"
#include "platform/routine.hpp"
#include "platform/texture.hpp"
#include "platform/ui_button.hpp"

namespace brindle {

class GallerySave : public Component {
  public:
    Ref<GetUVMeshFromMarker> getUVMeshFromMarker;
    // 0 hidden and 1 shown, 3 hidden and 4 shown when an entry is shown; 2 holds the model holders.
    std::vector<Ref<GameObject>> galleryMenu;
    Ref<Transform> ContentImage;
    Ref<GameObject> DummyImage;
    std::vector<std::shared_ptr<Material>> ColoringMaterial;
    std::string thumbTexPath;
    Ref<ColoringMenu> CM;
    std::vector<std::string> nameObject;
    std::vector<std::shared_ptr<Texture2D>> texObject;

    // Rebuilds the list from the folder, then runs CheckListData.
    Routine count();
    // The gallery button (child 1 of the capture buttons) is enabled and opaque while the list
    // holds an entry, disabled and drawn with alpha 100 otherwise.
    void CheckListData();
    void checkDelObject(ui::Button* btn);
    void Deletemap();
    void ReviewerMap(GameObject* btn);

    // The render textures of the current showing, one per model shown.
    const std::vector<std::shared_ptr<RenderTexture>>& shownTextures() const { return shown_; }

    static void describe(ClassBuilder<GallerySave>& c);

  protected:
    void onEnable() override;
    void onDestroy() override;

  private:
    void playClick() const;
    void addEntry(const std::string& name, const std::shared_ptr<Texture2D>& picture);
    void releaseShown();
    void showOn(Transform& holder, Material& material, const SavedTextureMeta& meta,
                const Texture2D& picture);

    std::vector<std::shared_ptr<RenderTexture>> shown_;
};

}  // namespace brindle
