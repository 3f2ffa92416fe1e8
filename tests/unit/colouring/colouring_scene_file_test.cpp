// The colouring scene's menu and gallery components as a scene file carries them: every field
// name and binding the scene sets loads through the class tables.
#include <gtest/gtest.h>

#include "colouring/ar_coloring_menu.hpp"
#include "colouring/coloring_menu.hpp"
#include "colouring/gallery_save.hpp"
#include "colouring/open_gallery.hpp"
#include "colouring/register_colouring.hpp"
#include "platform/builtin_asset_loaders.hpp"
#include "platform/builtin_classes.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/scene_file.hpp"

namespace brindle {
namespace {

// Answers nullopt for each read, so what the test finds in the scene has to come from the JSON
// text below and not from a file.
struct NoFiles : AssetSource {
    std::optional<std::vector<uint8_t>> readBytes(const std::string&) override { return std::nullopt; }
    std::string describe() const override { return "no files"; }
};

// Handed to addGroup below as a plain function. The string is the key that the scene text gives as
// the "type" of the Capture object, so the two have to be spelled alike.
void addCapture(ClassRegistry& registry) {
    registry.add<GetUVMeshFromMarker>("GetUVMeshFromMarker");
}

// One scene text goes through the loader inside the engine's scene builder. The test then finds
// the objects by name, reads the fields back, and opens the gallery once to see that the loaded
// references work at run time.
TEST(ColouringSceneFile, TheMenuTheGalleryAndTheSavedModelGalleryLoadWithTheirFieldsAndBindings) {
    ClassRegistry& classes = ClassRegistry::instance();
    registerBuiltinClasses(classes);
    registerColouringClasses(classes);
    classes.addGroup(addCapture);
    AssetDatabase assets;
    registerBuiltinAssetLoaders(assets);
    NoFiles source;
    SceneFileLoader loader(classes, assets, source);
    // Declared after the loader, the asset database and the source, so it is destroyed before
    // them; the builder it is given captures these locals by reference.
    Engine engine;
    engine.scenes().setBuildList({"ColorMe"});
    engine.scenes().setBuilder([&](Scene& s) {
        // References are paths from a root object, with "/" between the levels, and some point
        // forward: menuControl comes first yet names GalleryView/Slot2, which stands near the end.
        // Two objects are called Capture; the root one carries GetUVMeshFromMarker, the other is a
        // plain child of Buttons.
        auto loaded = loader.loadScene(s, nlohmann::json::parse(R"({"objects": [
          {"name": "menuControl", "components": [
            {"type": "AudioSource", "fields": {"loop": true}},
            {"type": "ColoringMenu", "fields": {
              "cliks": "menuControl/Click", "Menu": ["ARInterface", "GalleryView"], "Object3dList": ["Page_Cat/Holder/Cat"],
              "MarkerList": ["Page_Cat"], "galleryParent": "GalleryView/Slot2", "camera": "ARCamera",
              "arvrbtn": "ARVR", "Panelgallery": "PanelGallery"}}],
           "children": [{"name": "Click", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]}]},
          {"name": "Main", "components": [{"type": "ARColoringMenu", "fields": {
            "panerARObj": ["Panel0", "Panel1"], "arpanel": "Panel1", "language": "english"}}]},
          {"name": "ARInterface"}, {"name": "ARCamera", "components": [{"type": "Camera"}]},
          {"name": "ARVR"}, {"name": "PanelGallery", "active": false}, {"name": "Panel0"}, {"name": "Panel1"},
          {"name": "Capture", "components": [{"type": "GetUVMeshFromMarker", "fields": {"ShowButtons": "Buttons"}}]},
          {"name": "Buttons", "children": [{"name": "Capture"}, {"name": "Gallery",
            "components": [{"type": "Image"}, {"type": "Button"}]}]},
          {"name": "Page_Cat", "children": [{"name": "Target"}, {"name": "Holder", "children": [{"name": "Cat"}]},
                                            {"name": "Turned"}]},
          {"name": "GalleryView", "active": false, "components": [{"type": "GallerySave", "fields": {
             "getUVMeshFromMarker": "Capture", "ContentImage": "GalleryView/Slot1/List",
             "DummyImage": "GalleryView/Entry", "ColoringMaterial": [{"shader": "dobelSided"}],
             "galleryMenu": ["GalleryView/Slot0", "GalleryView/Slot1", "GalleryView/Slot2", "GalleryView/Slot3",
                             "GalleryView/Slot4"]}}],
           "children": [{"name": "Slot0"}, {"name": "Slot1", "children": [{"name": "List"}]},
                        {"name": "Slot2", "children": [{"name": "Cat"}]}, {"name": "Slot3"}, {"name": "Slot4"},
                        {"name": "Entry", "active": false, "components": [{"type": "Image"}, {"type": "Button",
                          "fields": {"onClick": [
                            {"target": "GalleryView", "component": "GallerySave", "method": "ReviewerMap",
                             "arg": {"object": "GalleryView/Entry"}},
                            {"target": "GalleryView", "component": "GallerySave", "method": "checkDelObject",
                             "arg": {"object": "GalleryView/Entry"}}]}}]}]},
          {"name": "SavedModels", "components": [{"type": "OpenGallery", "fields": {
            "mainMaterial": {"shader": "dobelSided"}}}]}]})"),
                                       "ColorMe.scene.json");
        // The conditional reads error() only after a failed load, since a result that is ok holds
        // a value instead.
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message);
        return loaded.ok();
    });
    ASSERT_TRUE(engine.scenes().loadNow("ColorMe"));
    auto* menu = GameObject::find("menuControl")->getComponent<ColoringMenu>();
    EXPECT_EQ(menu->Menu.size(), 2u);
    EXPECT_TRUE(menu->camera);
    ASSERT_TRUE(menu->cliks);
    // The scene has two audio sources, the looping one on menuControl and the click on its child.
    // The music has to be the menu object's own source, not the child's.
    EXPECT_EQ(menu->music(), menu->gameObject().getComponent<AudioSource>());
    EXPECT_EQ(GameObject::find("Main")->getComponent<ARColoringMenu>()->panerARObj.size(), 2u);
    // This material is written inline as an object with a shader, not as a path to something in
    // the scene.
    EXPECT_TRUE(GameObject::find("SavedModels")->getComponent<OpenGallery>()->mainMaterial);

    // GalleryView is inactive in the scene text, so the menu opens it before GallerySave is
    // examined. CM is not among the fields the text sets; it has to be linked to the menu by the
    // time of the check.
    menu->openGallery();
    auto* gallery = GameObject::find("GalleryView")->getComponent<GallerySave>();
    EXPECT_EQ(gallery->galleryMenu.size(), 5u);
    EXPECT_EQ(gallery->ColoringMaterial.size(), 1u);
    EXPECT_EQ(gallery->CM.get(), menu);
    EXPECT_EQ(gallery->DummyImage->getComponent<ui::Button>()->onClick().persistentCalls.size(), 2u);
    // Opening moved the model: it was loaded under Page_Cat/Holder and now hangs under child 0 of
    // Slot2, the holder named Cat, which is both galleryMenu[2] and the menu's galleryParent.
    EXPECT_EQ(menu->Object3dList[0]->parent(), &gallery->galleryMenu[2]->transform().child(0));
}

}  // namespace
}  // namespace brindle
