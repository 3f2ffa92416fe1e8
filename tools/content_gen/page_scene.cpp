/*
 * Chooses and paints the surroundings of a character's page: the ground, the larger things
 * standing on it, the smaller things around the figure and the decorated frame. pageScene turns
 * the character's key into a PageScene, which is plain data. paintPageSetting draws that scene's
 * ground, ground details and items in this order, and paintPageFrame adds the border lines, corner
 * objects and page number. Positions are page pixels with y growing downwards. Both painters draw
 * over what the context already holds, so the background has to be painted before them and the
 * figure after the setting for it to stand in front.
 */
#include "content_gen/page_scene.hpp"

#include <cmath>
#include <map>
#include <string>

#include "content_gen/page_layout.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/text_painter.hpp"

namespace brindle::content {

namespace {

// The big things on the ground are at least this size; the others are the small things around.
constexpr double kGroundItemSize = 440;

// kMoonGrey also colours the single ellipse on the hill and on the sea bed, so changing it alters
// three grounds, not one.
constexpr Rgb kGrass{110, 190, 90}, kWood{200, 140, 80}, kMoonGrey{180, 180, 190}, kSand{240, 210, 140},
    kSea{70, 150, 220}, kCurtain{190, 30, 60}, kTile{230, 220, 200};

// The places around the character (which stands between x = 780 and 1700, feet at y = 2700):
// two in the sky, two at mid height and two big ones on the ground; UpperRight stands in for
// MidRight above a prop held out to that side, which would cover it.
enum class Slot { SkyLeft, SkyRight, MidLeft, MidRight, UpperRight, GroundLeft, GroundRight };

// Position and size describe a square box by its top left corner. The left boxes in the sky and at
// mid height end before the character's 780 (360 + 400 = 760, 360 + 380 = 740) and the right ones
// start past its 1700. The ground boxes reach slightly into its span (370 + 470 = 840, and 1680),
// where a figure painted later covers them. Both ground boxes end at y = 2660 (2190 + 470, 2210 +
// 450), 40 above the feet.
SceneItem at(Motif motif, Slot slot, bool mirrored = false) {
    switch (slot) {
        case Slot::SkyLeft:
            return {motif, 360, 380, 400, mirrored};
        case Slot::SkyRight:
            return {motif, 1730, 400, 390, mirrored};
        case Slot::MidLeft:
            return {motif, 360, 1260, 380, mirrored};
        case Slot::MidRight:
            return {motif, 1740, 1380, 380, mirrored};
        // Same column and size as MidRight but 500 higher: it covers y = 880 to 1260, which leaves
        // 90 below SkyRight's box (400 + 390 = 790).
        case Slot::UpperRight:
            return {motif, 1740, 880, 380, mirrored};
        case Slot::GroundLeft:
            return {motif, 370, 2190, 470, mirrored};
        case Slot::GroundRight:
            return {motif, 1680, 2210, 450, mirrored};
    }
    // Reached only by a value outside the enumerators; the zero size gives such an item no extent.
    return {motif, 0, 0, 0, mirrored};
}

using M = Motif;
using S = Slot;

// Built once, on the first call, and shared by reference afterwards. A row is keyed by the
// character's key and holds the ground, the items and the frame objects. Items are painted in the
// listed order, so a later one covers an earlier one where they overlap. The frame objects go
// clockwise from the top left corner, and entries past the fourth would not be drawn.
const std::map<std::string, PageScene>& scenes() {
    static const std::map<std::string, PageScene> table = {
        {"astronaut",
         {Ground::MoonSurface,
          {at(M::Planet, S::SkyLeft), at(M::Star, S::SkyRight), at(M::Moon, S::MidLeft),
           at(M::Rocket, S::MidRight), at(M::Rocket, S::GroundLeft), at(M::Tent, S::GroundRight)},
          {M::Tent, M::Flask, M::Camera, M::Gear}}},
        {"doctor",
         {Ground::Floor,
          {at(M::Stethoscope, S::SkyLeft), at(M::PillBottle, S::SkyRight), at(M::Thermometer, S::MidLeft),
           at(M::Syringe, S::MidRight), at(M::FirstAidKit, S::GroundLeft), at(M::Bookshelf, S::GroundRight)},
          {M::Heart, M::Book, M::Apple, M::Bookshelf}}},
        {"firefighter",
         {Ground::Hill,
          {at(M::Hydrant, S::SkyLeft), at(M::Flame, S::SkyRight), at(M::Ladder, S::MidLeft),
           at(M::Badge, S::MidRight), at(M::Hydrant, S::GroundLeft), at(M::House, S::GroundRight)},
          {M::House, M::TrafficCone, M::Car, M::Tree}}},
        {"chef",
         {Ground::Floor,
          {at(M::Whisk, S::SkyLeft), at(M::CookingPot, S::SkyRight), at(M::FryingPan, S::MidLeft),
           at(M::Carrot, S::MidRight), at(M::CookingPot, S::GroundLeft), at(M::Carrot, S::GroundRight, true)},
          {M::Apple, M::Oven, M::Fish, M::Flame}}},
        {"farmer",
         {Ground::Hill,
          {at(M::Tractor, S::SkyLeft), at(M::Sun, S::SkyRight), at(M::Corn, S::MidLeft),
           at(M::Pumpkin, S::MidRight), at(M::House, S::GroundLeft), at(M::Tree, S::GroundRight)},
          {M::Tree, M::Flower, M::Kennel, M::Cloud}}},
        {"pilot",
         {Ground::Hill,
          {at(M::Aeroplane, S::SkyLeft), at(M::Parachute, S::SkyRight), at(M::Cloud, S::MidLeft),
           at(M::Tower, S::MidRight), at(M::Aeroplane, S::GroundLeft, true), at(M::Tower, S::GroundRight)},
          {M::Star, M::Envelope, M::Lighthouse, M::House}}},
        {"police",
         {Ground::Hill,
          {at(M::Siren, S::SkyLeft), at(M::Car, S::SkyRight), at(M::Whistle, S::MidLeft),
           at(M::TrafficCone, S::MidRight), at(M::Car, S::GroundLeft), at(M::House, S::GroundRight)},
          {M::Star, M::House, M::Hydrant, M::LightBulb}}},
        {"teacher",
         {Ground::Floor,
          {at(M::Blackboard, S::SkyLeft), at(M::Globe, S::SkyRight), at(M::Pencil, S::MidLeft),
           at(M::Apple, S::MidRight), at(M::Blackboard, S::GroundLeft), at(M::Bookshelf, S::GroundRight)},
          {M::Star, M::Palette, M::LightBulb, M::Flower}}},
        {"builder",
         {Ground::Hill,
          {at(M::BrickWall, S::SkyLeft), at(M::Hammer, S::SkyRight), at(M::Crane, S::MidLeft),
           at(M::Saw, S::MidRight), at(M::BrickWall, S::GroundLeft), at(M::House, S::GroundRight)},
          {M::House, M::TrafficCone, M::Gear, M::Ladder}}},
        {"painter",
         {Ground::Floor,
          {at(M::Palette, S::SkyLeft), at(M::Rainbow, S::SkyRight), at(M::Brush, S::MidLeft),
           at(M::Easel, S::MidRight), at(M::Easel, S::GroundLeft), at(M::Flower, S::GroundRight)},
          {M::Star, M::House, M::Sun, M::Tree}}},
        {"musician",
         {Ground::Stage,
          {at(M::Microphone, S::SkyLeft), at(M::Guitar, S::SkyRight), at(M::MusicNote, S::MidLeft),
           at(M::Trumpet, S::MidRight), at(M::Drum, S::GroundLeft), at(M::Spotlight, S::GroundRight)},
          {M::Heart, M::Flower, M::LightBulb, M::Moon}}},
        {"scientist",
         {Ground::Floor,
          {at(M::Flask, S::SkyLeft), at(M::Microscope, S::SkyRight), at(M::LightBulb, S::MidLeft),
           at(M::Magnet, S::MidRight), at(M::Flask, S::GroundLeft, true), at(M::Bookshelf, S::GroundRight)},
          {M::Book, M::Planet, M::Star, M::Flame}}},
        {"nurse",
         {Ground::Floor,
          {at(M::FirstAidKit, S::SkyLeft), at(M::Clipboard, S::SkyRight), at(M::Heart, S::MidLeft),
           at(M::Bandage, S::MidRight), at(M::Flower, S::GroundLeft), at(M::FirstAidKit, S::GroundRight)},
          {M::Flower, M::Stethoscope, M::Apple, M::Star}}},
        {"mailcarrier",
         {Ground::Hill,
          {at(M::Envelope, S::SkyLeft), at(M::Mailbox, S::SkyRight), at(M::House, S::MidLeft),
           at(M::Parcel, S::MidRight), at(M::Mailbox, S::GroundLeft), at(M::House, S::GroundRight)},
          {M::Heart, M::Car, M::Kennel, M::Cloud}}},
        {"diver",
         {Ground::SeaBed,
          {at(M::Bubbles, S::SkyLeft), at(M::Octopus, S::SkyRight), at(M::Seaweed, S::MidLeft),
           at(M::Turtle, S::MidRight), at(M::Seaweed, S::GroundLeft), at(M::Anchor, S::GroundRight)},
          {M::Fish, M::Boat, M::Camera, M::Star}}},
        {"baker",
         {Ground::Floor,
          {at(M::Cupcake, S::SkyLeft), at(M::Oven, S::SkyRight), at(M::Bread, S::MidLeft),
           at(M::RollingPin, S::MidRight), at(M::Oven, S::GroundLeft), at(M::Bread, S::GroundRight)},
          {M::Heart, M::Apple, M::Carrot, M::House}}},
        {"fisher",
         {Ground::Water,
          {at(M::Shell, S::SkyLeft), at(M::Seagull, S::SkyRight), at(M::Crab, S::MidLeft),
           at(M::Fish, S::MidRight), at(M::Boat, S::GroundLeft), at(M::Lighthouse, S::GroundRight)},
          {M::Sun, M::Bubbles, M::Cloud, M::Heart}}},
        {"gardener",
         {Ground::Hill,
          {at(M::WateringCan, S::SkyLeft), at(M::Butterfly, S::SkyRight), at(M::Spade, S::MidLeft),
           at(M::Wheelbarrow, S::MidRight), at(M::Tree, S::GroundLeft), at(M::Flower, S::GroundRight)},
          {M::Carrot, M::Sun, M::House, M::Ladder}}},
        {"mechanic",
         {Ground::Floor,
          {at(M::Gear, S::SkyLeft), at(M::Toolbox, S::SkyRight), at(M::Wrench, S::MidLeft),
           at(M::OilCan, S::MidRight), at(M::Car, S::GroundLeft), at(M::TrafficCone, S::GroundRight)},
          {M::Hammer, M::LightBulb, M::House, M::Star}}},
        {"photographer",
         {Ground::Hill,
          {at(M::Camera, S::SkyLeft), at(M::Mountain, S::SkyRight), at(M::Tree, S::MidLeft),
           at(M::FilmStrip, S::MidRight), at(M::Tree, S::GroundLeft), at(M::Camera, S::GroundRight)},
          {M::Star, M::Heart, M::House, M::Cloud}}},
        {"dancer",
         {Ground::Stage,
          {at(M::Spotlight, S::SkyLeft), at(M::Crown, S::SkyRight), at(M::Bow, S::MidLeft),
           at(M::Fan, S::MidRight), at(M::Flower, S::GroundLeft), at(M::Drum, S::GroundRight)},
          {M::Moon, M::Camera, M::Sun, M::Cupcake}}},
        {"judge",
         {Ground::Floor,
          {at(M::Scales, S::SkyLeft), at(M::Gavel, S::SkyRight), at(M::Bookshelf, S::MidLeft),
           at(M::Scroll, S::MidRight), at(M::Bookshelf, S::GroundLeft), at(M::Scales, S::GroundRight)},
          {M::Book, M::Star, M::Badge, M::Envelope}}},
        {"vet",
         {Ground::Hill,
          {at(M::PawPrint, S::SkyLeft), at(M::Bone, S::SkyRight), at(M::Kennel, S::MidLeft),
           at(M::PetBowl, S::MidRight), at(M::Kennel, S::GroundLeft), at(M::FirstAidKit, S::GroundRight)},
          {M::Heart, M::FirstAidKit, M::House, M::Stethoscope}}},
        {"librarian",
         {Ground::Floor,
          {at(M::DeskLamp, S::SkyLeft), at(M::AlarmClock, S::SkyRight), at(M::Glasses, S::MidLeft),
           at(M::Book, S::MidRight), at(M::Bookshelf, S::GroundLeft), at(M::Bookshelf, S::GroundRight)},
          {M::Star, M::Apple, M::Heart, M::Moon}}},
        {"sailor",
         {Ground::Water,
          {at(M::Anchor, S::SkyLeft), at(M::ShipWheel, S::SkyRight), at(M::SignalFlags, S::MidLeft),
           at(M::Compass, S::UpperRight), at(M::Lighthouse, S::GroundLeft), at(M::Boat, S::GroundRight)},
          {M::Sun, M::Cloud, M::Star, M::Fish}}},
        {"engineer",
         {Ground::Hill,
          {at(M::Bolt, S::SkyLeft), at(M::Robot, S::SkyRight), at(M::Battery, S::MidLeft),
           at(M::Bridge, S::MidRight), at(M::Crane, S::GroundLeft), at(M::BrickWall, S::GroundRight)},
          {M::Hammer, M::BrickWall, M::House, M::TrafficCone}}},
    };
    return table;
}

// Only builds the closed outline of the ground; the caller must paint it with area() before
// starting another shape, or the two would become one path.
void groundArea(Sketch& s, Ground ground) {
    // The sketch's unit here is one page pixel, so the ground is drawn in page pixels.
    const double left = kPageFrameInner, right = kPageWidthPx - kPageFrameInner;
    const double top = kPageGroundTop, bottom = kPageGroundBottom;
    switch (ground) {
        case Ground::Hill:
        case Ground::MoonSurface:
        case Ground::SeaBed:
            s.moveTo(left, top + 40);
            // The edge falls from top + 40 on the left to top - 10 on the right with a swell
            // between, and stays inside those two heights. The details drawn on these grounds can
            // therefore sit a fixed distance below top: the highest stroke on the hill, at top +
            // 45, still lies on the ground.
            s.curveTo(left + 500, top - 60, left + 1000, top + 90, right, top - 10);
            s.lineTo(right, bottom);
            s.lineTo(left, bottom);
            s.close();
            break;
        case Ground::Water:
            s.moveTo(left, top);
            // Seven equal arcs meet in points at the height of top. With both control points 70
            // above the ends, a crest rises three quarters of that, about 52 pixels. The last arc
            // ends at right, where the side line takes over.
            for (int i = 0; i < 7; ++i) {
                const double x0 = left + (right - left) * i / 7, x1 = left + (right - left) * (i + 1) / 7;
                s.curveTo(x0 + 60, top - 70, x1 - 60, top - 70, x1, top);
            }
            s.lineTo(right, bottom);
            s.lineTo(left, bottom);
            s.close();
            break;
        case Ground::Floor:
        case Ground::Stage:
            s.rectangle(left, top, right - left, bottom - top);
            break;
    }
}

// Shared by the ground's fill and by groundDetails, so shapes meant to match the ground follow a
// change made here.
Rgb groundColour(Ground ground) {
    switch (ground) {
        case Ground::Hill:
            return kGrass;
        case Ground::MoonSurface:
            return kMoonGrey;
        case Ground::SeaBed:
            return kSand;
        case Ground::Water:
            return kSea;
        case Ground::Floor:
            return kTile;
        case Ground::Stage:
            return kWood;
    }
    return kGrass;
}

// Has to run after the ground is filled, since the fill would cover these marks. Open strokes are
// finished with lines() and closed shapes with area() before the next kind begins, which keeps
// them from joining into one path.
void groundDetails(Sketch& s, Ground ground) {
    const double left = kPageFrameInner, right = kPageWidthPx - kPageFrameInner;
    const double top = kPageGroundTop, bottom = kPageGroundBottom;
    const Rgb colour = groundColour(ground);
    switch (ground) {
        case Ground::Hill:
            // Three strokes per tuft: the outer two start 30 to either side and lean in to 15, and
            // the middle one is 15 taller. The uneven x values leave out the stretch where the
            // character stands.
            for (double x : {470.0, 1000.0, 1900.0, 2050.0}) {
                s.moveTo(x - 30, top + 110);
                s.lineTo(x - 15, top + 60);
                s.moveTo(x, top + 110);
                s.lineTo(x, top + 45);
                s.moveTo(x + 30, top + 110);
                s.lineTo(x + 15, top + 60);
            }
            s.lines();
            s.ellipse(1400, top + 130, 70, 36);
            s.area(kMoonGrey);
            break;
        case Ground::MoonSurface:
            // The three ellipses take the ground's own colour, so it is their outline that sets
            // them apart from it.
            s.ellipse(560, top + 110, 110, 40);
            s.area(colour);
            s.ellipse(1500, top + 120, 150, 45);
            s.area(colour);
            s.ellipse(2000, top + 100, 70, 28);
            s.area(colour);
            break;
        case Ground::SeaBed:
            s.ellipse(1500, top + 110, 80, 40);
            s.area(kMoonGrey);
            // Waves at the top: the page is under water.
            s.moveTo(left, kPageFrameInner + 60);
            // The control points lie 50 above and then 50 below the line through the ends, so each
            // of the nine pieces is a shallow S that swings about 14 pixels either way. The next
            // piece starts where the last one ended, which makes one unbroken line from frame to
            // frame.
            for (int i = 0; i < 9; ++i) {
                const double x0 = left + (right - left) * i / 9, x1 = left + (right - left) * (i + 1) / 9;
                s.curveTo(x0 + 50, kPageFrameInner + 10, x1 - 50, kPageFrameInner + 110, x1,
                          kPageFrameInner + 60);
            }
            s.lines();
            break;
        case Ground::Water:
            // Four separate ripples, 150 wide and 460 apart, starting at x = 480, 940, 1400 and
            // 1860. The i % 2 term sets every second one 50 lower, so they do not line up in a
            // row.
            for (int i = 0; i < 4; ++i) {
                const double x = 480 + i * 460, y = top + 70 + (i % 2) * 50;
                s.moveTo(x, y);
                s.curveTo(x + 50, y - 40, x + 100, y - 40, x + 150, y);
            }
            s.lines();
            break;
        case Ground::Floor: {
            // Big tiles a child can colour one by one.
            const int across = 6;
            // Starts at 1 and stops before across because the sides of the ground's rectangle
            // already close the outer columns: five lines make six columns.
            for (int i = 1; i < across; ++i) {
                const double x = left + (right - left) * i / across;
                s.moveTo(x, top);
                // The lower end moves away from x = 1240, the middle of the character's span, by a
                // quarter of the line's distance from it, so the floor seems to spread towards the
                // viewer. A line at x = 840 ends at 740 and one at 1640 ends at 1740.
                s.lineTo(x + (x - 1240) * 0.25, bottom);
            }
            s.moveTo(left, (top + bottom) / 2);
            s.lineTo(right, (top + bottom) / 2);
            s.lines();
            break;
        }
        case Ground::Stage: {
            // Four lines divide the ground into five boards of equal height; its top and bottom
            // edges come from the rectangle.
            for (int i = 1; i < 5; ++i) {
                const double y = top + (bottom - top) * i / 5;
                s.moveTo(left, y);
                s.lineTo(right, y);
            }
            s.lines();
            // A pelmet of scallops along the top; no curtains down the sides, where they would
            // take the small things printed in ink into the areas a child colours.
            const int scallops = 8;
            s.moveTo(left, kPageFrameInner);
            for (int i = 0; i < scallops; ++i) {
                const double x0 = left + (right - left) * i / scallops;
                const double x1 = left + (right - left) * (i + 1) / scallops;
                // The control points hang 170 straight below the ends, so a scallop reaches three
                // quarters of that, about 128 pixels. paintPageSetting moves the sky items down by
                // 130 to clear it, so the two numbers have to change together.
                s.curveTo(x0, kPageFrameInner + 170, x1, kPageFrameInner + 170, x1, kPageFrameInner);
            }
            s.close();
            s.area(kCurtain);
            break;
        }
    }
}

}  // namespace

// Goes by size alone: the sky and mid-height slots (380 to 400) fall below the limit of 440 and
// the ground slots (450 and 470) above it. Resizing a slot across 440 changes how its item is
// printed. Whether ink is really used also depends on the fill, which paintPageSetting checks.
bool printedInInk(const SceneItem& item) {
    return item.size < kGroundItemSize;
}

// Returns a copy, so a caller may change its scene without touching the shared table. A key
// without a row gets a plain hill with a sun and a tree; that scene has two frame objects, so the
// two bottom corners of its frame stay empty.
PageScene pageScene(const CharacterDefinition& character) {
    const auto& table = scenes();
    const auto it = table.find(character.key);
    if (it != table.end()) return it->second;
    return {Ground::Hill, {at(M::Sun, S::SkyLeft), at(M::Tree, S::GroundLeft)}, {M::Star, M::Heart}};
}

// The painters here do not use this colour. A caller that wants a sky has to fill it in before
// paintPageSetting, which draws on top.
Rgb sceneSky(Ground ground) {
    switch (ground) {
        case Ground::Hill:
        case Ground::Water:
            return {190, 225, 250};
        case Ground::MoonSurface:
            return {40, 45, 90};
        case Ground::SeaBed:
            return {110, 180, 225};
        case Ground::Floor:
            return {250, 235, 205};
        case Ground::Stage:
            return {90, 60, 120};
    }
    return {190, 225, 250};
}

void paintPageSetting(cairo_t* cr, const PageScene& scene, const SketchInk& ink, bool mirrored) {
    cairo_save(cr);
    if (mirrored) {
        // Together these turn x into kPageWidthPx - x, because cairo applies the later call to the
        // coordinates first. In the other order x would become -(x + kPageWidthPx), which is off
        // the page.
        cairo_translate(cr, kPageWidthPx, 0);
        cairo_scale(cr, -1, 1);
    }
    // cairo_save does not set the current path aside, so a path left by the caller would otherwise
    // be painted as part of the ground.
    cairo_new_path(cr);
    Sketch pixels(cr, 0, 0, 1, ink);
    groundArea(pixels, scene.ground);
    pixels.area(groundColour(scene.ground));
    groundDetails(pixels, scene.ground);
    // On a page the small things around the character (in the sky and at mid height) are printed
    // in solid ink, for a child to colour around: spread over the page and the same however the
    // page is coloured, they are what the tracker finds a coloured page by from afar. A card
    // keeps them in colour.
    SketchInk printed = ink;
    // Blank and Crayon both become Ink here, which is what makes these items equal on the line art
    // and the coloured page; Flat is left as it is.
    if (ink.fill != SketchFill::Flat) printed.fill = SketchFill::Ink;
    for (const SceneItem& item : scene.items) {
        // Writing stays readable in a mirrored setting.
        const bool turnBack = mirrored && item.motif == Motif::Blackboard;
        // On a stage the things in the sky hang below the pelmet.
        const bool belowPelmet = scene.ground == Ground::Stage && item.y < kPageFrameInner + 300;
        // The comparison flips the item's own setting when turnBack is true. A blackboard on a
        // mirrored page is thus mirrored once more inside its box, which cancels the page's
        // mirroring while the box keeps its mirrored place.
        drawMotif(cr, item.motif, item.x, belowPelmet ? item.y + 130 : item.y, item.size,
                  printedInInk(item) ? printed : ink, item.mirrored != turnBack);
    }
    cairo_restore(cr);
}

// Everything here is measured from the band between the two frame lines, so changing the page
// margins scales and moves the corner objects and the number with it.
void paintPageFrame(cairo_t* cr, const PageScene& scene, const CharacterDefinition& character,
                    const SketchInk& ink, int pageNumber) {
    const double w = kPageWidthPx, h = kPageHeightPx;
    const double outer = kPageMargin, inner = kPageFrameInner;
    const double middle = (outer + inner) / 2, band = inner - outer;
    // Seeded from the key alone and kept apart from the crayon's generator, so the tilt and
    // mirroring of the corner objects are the same on the line art and the coloured page.
    Random random(seedFromName(character.key.c_str(), 0xf4a3));
    // A copy, so the thinner lines do not reach the caller's ink. Its crayon pointer still leads
    // to the caller's generator.
    SketchInk small = ink;
    small.outline = ink.outline * 0.75;
    small.detail = ink.detail * 0.8;

    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The outer line is thinner: it only closes the frame, and the ink goes to what the tracker
    // sees from afar.
    cairo_set_line_width(cr, ink.outline * 0.3);
    cairo_rectangle(cr, outer, outer, w - 2 * outer, h - 2 * outer);
    cairo_stroke(cr);
    cairo_set_line_width(cr, ink.outline);
    cairo_rectangle(cr, inner, inner, w - 2 * inner, h - 2 * inner);
    cairo_stroke(cr);

    // One of the job's objects in each corner, each a different one: a frame of many would repeat
    // itself, and a tracker cannot tell repeats apart. They are line art to colour: the same few
    // recur in the corners of many pages, and printed in ink they would be shapes that every
    // crayoned page shows alike.
    const std::array<std::array<double, 2>, 4> corners{
        {{middle, middle}, {w - middle, middle}, {w - middle, h - middle}, {middle, h - middle}}};
    // Stops at whichever list is shorter, so a scene may name fewer than four objects.
    for (std::size_t i = 0; i < corners.size() && i < scene.frame.size(); ++i) {
        const double size = band * 0.86;
        cairo_save(cr);
        // With the origin moved to the corner's centre and the motif drawn from -size / 2, the
        // object turns about its own middle. The save and restore around it keep one corner's turn
        // out of the next.
        cairo_translate(cr, corners[i][0], corners[i][1]);
        // At most about 17 degrees either way. The tilt is drawn before the flip, two values per
        // corner; another draw in between would change the later corners on every page.
        cairo_rotate(cr, random.range(-0.3, 0.3));
        drawMotif(cr, scene.frame[i], -size / 2, -size / 2, size, small, random.chance(0.5));
        cairo_restore(cr);
    }

    // The page number where the parent finds it, white on a disc in solid ink.
    SketchInk disc = small;
    disc.fill = SketchFill::Ink;
    Sketch pixels(cr, 0, 0, 1, disc);
    pixels.circle(w / 2, h - middle, band * 0.36);
    pixels.area(Rgb{255, 255, 255});
    // The number's box is centred on the disc: 0.24 is half of its 0.48 width and 0.18 half of its
    // 0.36 height. Half its diagonal is 0.30 of the band, inside the disc's 0.36, so a longer
    // number is fitted without leaving the ink.
    textPathFitted(cr, std::to_string(pageNumber), w / 2 - band * 0.24, h - middle - band * 0.18, band * 0.48,
                   band * 0.36, band * 0.4);
    // textPathFitted leaves the letters as a path, so the colour is set and the fill made here.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace brindle::content
