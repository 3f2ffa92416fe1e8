// The colouring scene's menus, gallery, screenshot and exit hint, wired into the objects the
// "ColorMe" scene builder made:
//   menuControl      ColoringMenu: Menu = [Canvas/AR, Canvas/GalleryView], the click sound
//                    menuControl/Click, the 26 models and their pages, GalleryModels as the gallery
//                    holders, the AR camera, the stereo button, GalleryRig as the gallery panel (its
//                    camera shows the models while the AR camera is off)
//   Canvas/GalleryView  GallerySave: slots List, Viewer, GalleryModels, ListButtons, ViewerButtons;
//                    the entries go under List/Content as copies of List/Entry; the pages'
//                    materials in holder order; Delete removes the chosen entry
//   Main             ARColoringMenu (the numbered panels, Canvas/AR), ShareColoringAR (the notice
//                    Canvas/Notice) and exitMenu (the exit hint Canvas/ExitHint)
// and every button of the scene bound: Gallery, Back, Music, Rotate, Photo, Help, Get the cards,
// the panels' and the gallery's Close, the entry, Delete, Back to the list, the hint's Cancel.
#pragma once

#include <string>
#include <vector>

#include "scene_json.hpp"

namespace brindle::scene_gen {

struct ColorMePage {
    std::string name;      // the page target, its model and its gallery holder
    std::string material;  // the material the page's model and its tracker share
};

// `objects`: the scene's top-level objects; throws Failure naming an object that is missing.
void wireColorMeMenu(Json& objects, const std::vector<ColorMePage>& pages, const Json& definition);

}  // namespace brindle::scene_gen
