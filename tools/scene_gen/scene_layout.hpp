// Where the generated scenes' interface objects sit and how their panels look, applied once a
// scene is built: one table per scene (brindle_layout.cpp, colorme_layout.cpp), so a screen's
// whole layout reads in one place. Objects are named by path ("Canvas/ARPanel/Rotate"); a path
// that is not there throws Failure.
//
// The canvases scale with the screen (reference 1280 x 720, halfway between matching its width
// and its height), so a canvas keeps the reference's area in the screen's shape: 1280 x 720
// units at 16:9, 1108 x 831 at 4:3, 1466 x 628 at 21:9, 720 x 1280 in portrait; no side is less
// than 628 units from 21:9 to 9:21. Buttons keep a fixed size in units, pinned to a corner or an
// edge of their parent; panels that hold text are opaque.
#pragma once

#include <string>

#include "scene_json.hpp"

namespace brindle::scene_gen {

// The object at `path` keeps a fixed `size` in units, its pivot at the point `anchor` of its
// parent (fractions: (0, 1) is the top-left corner) moved by `offset`. The pivot is the same
// point of the object itself unless given.
void pin(Json& objects, const std::string& path, Json anchor, Json offset, Json size, Json pivot = nullptr);
// The object at `path` spans the part of its parent between the fractions `anchorMin` and
// `anchorMax`, `inset` units (left, bottom, right, top) inside that.
void span(Json& objects, const std::string& path, Json anchorMin, Json anchorMax, Json inset);
// The colour of the component `type` ("Image", "Text") on the object at `path`.
void paint(Json& objects, const std::string& path, const char* type, Json colour);
// Puts an opaque panel of `colour` behind the label at `path` (its own rectangle, drawn first).
void backLabel(Json& objects, const std::string& path, Json colour);
// Moves the object at `path` to the end of its parent's children: drawn over its siblings, and
// the first of them to take a press.
void bringToFront(Json& objects, const std::string& path);
// One field of the component `type` on the object at `path`.
void setField(Json& objects, const std::string& path, const char* type, const char* field, Json value);

// The chosen language's mark (the object at `path`, which moves between the language buttons):
// an opaque bar along the bottom of its button, clear of the button's label.
void markUnder(Json& objects, const std::string& path);

// The language popup in the middle with its buttons shrinking to fit, and the loading overlay:
// laid out alike in both scenes, and drawn over the rest of the interface.
void layOutLanguagePopup(Json& objects);

// The layout tables of the generated scenes.
void layOutBrindleScene(Json& objects);
void layOutColorMeScene(Json& objects);

// The colours the tables use: panels that hold text, the text on them, and the overlays.
Json panelColour();
Json panelTextColour();

}  // namespace brindle::scene_gen
