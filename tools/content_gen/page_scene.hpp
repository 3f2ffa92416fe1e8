// Each occupation's setting on its colouring page: a ground to stand on (a hill, a floor, the
// moon, the sea bed, a stage), the big things of the job left and right of the character and
// small ones in the sky, and a frame with the job's objects in its corners. The character itself
// is drawn over the setting by the page renderer; its silhouette is the page model's.
//
// The line art alone gives the tracker its features: every part of the page holds bold outlines
// with corners. Nothing repeats on a page (a frame of many small objects did, and a tracker
// cannot tell repeats apart), and no two pages share a setting.
#pragma once

#include <cairo.h>

#include <vector>

#include "content_gen/character_catalog.hpp"
#include "content_gen/scene_motifs.hpp"

namespace brindle::content {

enum class Ground { Hill, Floor, MoonSurface, SeaBed, Stage, Water };

struct SceneItem {
    Motif motif;
    double x, y, size;  // page pixels: the square the motif stands in
    bool mirrored = false;
};

struct PageScene {
    Ground ground = Ground::Hill;
    std::vector<SceneItem> items;
    std::vector<Motif> frame;  // the frame's objects, used in turn
};

// Whether a page prints the item in solid ink (the small things in the sky and at mid height),
// for a child to colour around; the big things on the ground are outlines to colour in. The
// tracker finds a crayoned page by what is in ink, so what a page prints in ink is on no other
// page in ink, and not twice on its own.
bool printedInInk(const SceneItem& item);

// The page's setting for the character (by its key; unknown keys get a plain hill).
PageScene pageScene(const CharacterDefinition& character);

// The frame between the page's edge margin and its inner line: two lines, one of the job's
// objects in each corner (in `ink`, as the setting) and the page number, white on a disc of solid
// ink at the bottom centre.
void paintPageFrame(cairo_t* cr, const PageScene& scene, const CharacterDefinition& character,
                    const SketchInk& ink, int pageNumber);

// The colour behind a coloured setting: the sky, space, the sea or a room's wall.
Rgb sceneSky(Ground ground);

// The ground and the items, behind the character; `mirrored` draws them left for right (writing
// excepted), as cards do so that a card and its page share no stretch of drawing.
void paintPageSetting(cairo_t* cr, const PageScene& scene, const SketchInk& ink, bool mirrored = false);

}  // namespace brindle::content
