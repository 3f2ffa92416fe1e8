/*
 * Draws small pictures as cairo paths in a unit square, where u runs to the right and v runs down.
 * drawMotif builds a Sketch for the wanted place and size, and drawShape picks the picture and
 * issues its outlines. Each outline is laid down first and then finished by a call that fills it
 * with a colour or strokes it. Later parts cover earlier ones, so the order inside a picture runs
 * from back to front and matters as much as the coordinates. Motifs that are not drawn here are
 * passed on to drawJobMotif with the same Sketch.
 */
#include "content_gen/scene_motifs.hpp"

#include <cmath>
#include <numbers>

#include "content_gen/job_motifs.hpp"
#include "content_gen/motif_colours.hpp"

namespace brindle::content {

namespace {

constexpr double kPi = std::numbers::pi;

// Lays down a star outline with its centre at (u, v), leaving the filling to the caller. Corners
// alternate between the full radius and 0.45 of it, so five points give ten corners 36 degrees
// apart. Taking off a quarter turn puts the first point straight up.
void star(Sketch& s, double u, double v, double r, int points = 5) {
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 == 0 ? r : r * 0.45;
        const double a = kPi * i / points - kPi / 2;
        if (i == 0)
            s.moveTo(u + radius * std::cos(a), v + radius * std::sin(a));
        else
            s.lineTo(u + radius * std::cos(a), v + radius * std::sin(a));
    }
    s.close();
}

// Uses four corners per tooth: two on the outer radius, then two on 0.78 of it, which gives flat
// tips, flat gaps and sloping flanks. Ten teeth make 40 corners, 9 degrees apart.
void gear(Sketch& s, double u, double v, double r, int teeth) {
    for (int i = 0; i < teeth * 4; ++i) {
        const double radius = (i / 2) % 2 == 0 ? r : r * 0.78;
        const double a = 2 * kPi * i / (teeth * 4);
        if (i == 0)
            s.moveTo(u + radius * std::cos(a), v + radius * std::sin(a));
        else
            s.lineTo(u + radius * std::cos(a), v + radius * std::sin(a));
    }
    s.close();
}

// Here (u, v) is the top left of the cloud's box, not its centre, and the height is half of w. The
// four curves run from the left end of the base over the top to the right end, and close() draws
// the flat underside.
void cloud(Sketch& s, double u, double v, double w) {
    const double h = w * 0.5;
    s.moveTo(u + w * 0.15, v + h);
    s.curveTo(u - w * 0.05, v + h, u - w * 0.02, v + h * 0.45, u + w * 0.2, v + h * 0.5);
    s.curveTo(u + w * 0.2, v + h * 0.05, u + w * 0.55, v - h * 0.05, u + w * 0.6, v + h * 0.3);
    s.curveTo(u + w * 0.75, v + h * 0.1, u + w * 1.02, v + h * 0.3, u + w * 0.88, v + h * 0.62);
    s.curveTo(u + w * 1.05, v + h * 0.75, u + w, v + h, u + w * 0.85, v + h);
    s.close();
}

// Chooses the picture for a motif. There is no default branch, so a compiler that warns about
// unhandled enum values can point out a motif added without a picture. Several pictures gather
// separate strokes into one path and finish them with a single lines() call.
void drawShape(Sketch& s, Motif motif) {
    switch (motif) {
        case Motif::Star:
            // The centre sits below the middle because a five-pointed star reaches less far down
            // than up: the tip is at 0.10 and the feet are at 0.91, which balances the star in the
            // square.
            star(s, 0.5, 0.55, 0.45);
            s.area(kYellow);
            break;
        case Motif::Moon:
            s.moveTo(0.62, 0.08);
            // The outer curve goes down and the inner one comes back to the same start, so the
            // crescent needs no close(). Halfway down it spans from about 0.23 to 0.42, which
            // leaves room for the two craters.
            s.curveTo(0.1, 0.1, 0.1, 0.95, 0.62, 0.95);
            s.curveTo(0.35, 0.8, 0.35, 0.25, 0.62, 0.08);
            s.area(kYellow);
            s.circle(0.3, 0.45, 0.05);
            s.circle(0.33, 0.68, 0.04);
            s.lines();
            break;
        case Motif::Planet:
            s.circle(0.5, 0.55, 0.3);
            s.area(kOrange);
            // The ring is an open stroke laid over the disc. It passes in front of the planet and
            // stops at the upper right, so the missing piece reads as the part behind.
            s.moveTo(0.16, 0.52);
            s.curveTo(-0.1, 0.72, 0.4, 0.74, 0.9, 0.5);
            s.curveTo(1.05, 0.42, 0.98, 0.38, 0.84, 0.4);
            s.lines();
            break;
        case Motif::Rocket:
            // The fins come first because the body bulges slightly past their inner edges and
            // hides the join.
            s.polygon({{0.3, 0.72}, {0.1, 0.95}, {0.3, 0.9}});
            s.area(kRed);
            s.polygon({{0.7, 0.72}, {0.9, 0.95}, {0.7, 0.9}});
            s.area(kRed);
            s.moveTo(0.5, 0.02);
            s.curveTo(0.8, 0.2, 0.75, 0.6, 0.7, 0.9);
            s.lineTo(0.3, 0.9);
            s.curveTo(0.25, 0.6, 0.2, 0.2, 0.5, 0.02);
            s.area(kSilver);
            s.circle(0.5, 0.42, 0.1);
            s.area(kSky);
            s.polygon({{0.38, 0.9}, {0.5, 1.0}, {0.62, 0.9}});
            s.area(kOrange);
            // This seam ends just inside the curved sides, which are about 0.18 from the middle at
            // this height.
            s.moveTo(0.34, 0.22);
            s.lineTo(0.66, 0.22);
            s.lines();
            break;
        case Motif::Cloud:
            cloud(s, 0.02, 0.45, 0.96);
            s.area(kWhite);
            break;
        case Motif::Sun:
            // Twelve rays stand 30 degrees apart, or 0.52 radians. Each is 0.36 radians wide at
            // its base, which leaves a small gap between neighbours.
            for (int i = 0; i < 12; ++i) {
                const double a = 2 * kPi * i / 12;
                s.polygon({{0.5 + 0.3 * std::cos(a - 0.18), 0.5 + 0.3 * std::sin(a - 0.18)},
                           {0.5 + 0.48 * std::cos(a), 0.5 + 0.48 * std::sin(a)},
                           {0.5 + 0.3 * std::cos(a + 0.18), 0.5 + 0.3 * std::sin(a + 0.18)}});
                s.area(kOrange);
            }
            // The disc has the same radius as the corners of the ray bases, so it covers their
            // straight inner edges and leaves the points showing.
            s.circle(0.5, 0.5, 0.3);
            s.area(kYellow);
            break;
        case Motif::Tree:
            s.rectangle(0.42, 0.6, 0.16, 0.4);
            s.area(kBrown);
            // The crown is 0.9 wide and so 0.45 high, with its flat underside at v = 0.5. The two
            // red fruits follow it, or the green would cover them.
            cloud(s, 0.05, 0.05, 0.9);
            s.area(kGreen);
            s.circle(0.35, 0.35, 0.05);
            s.area(kRed);
            s.circle(0.65, 0.28, 0.05);
            s.area(kRed);
            break;
        case Motif::Flower:
            // The stem is stroked before the blossom so that its upper end at 0.42 disappears
            // under the petals.
            s.moveTo(0.5, 1.0);
            s.curveTo(0.45, 0.8, 0.55, 0.6, 0.5, 0.42);
            s.lines();
            s.ellipse(0.62, 0.78, 0.12, 0.05);
            s.area(kGreen);
            for (int i = 0; i < 6; ++i) {
                const double a = 2 * kPi * i / 6;
                // The petal centres lie 0.16 from the middle and therefore also 0.16 from each
                // other. With a radius of 0.11 the petals overlap and form a closed ring, and the
                // yellow centre then covers their inner ends.
                s.circle(0.5 + 0.16 * std::cos(a), 0.3 + 0.16 * std::sin(a), 0.11);
                s.area(kPink);
            }
            s.circle(0.5, 0.3, 0.1);
            s.area(kYellow);
            break;
        case Motif::House:
            s.rectangle(0.12, 0.45, 0.76, 0.55);
            s.area(kCream);
            // The roof starts 0.03 below the top of the wall and reaches 0.1 past it on both
            // sides, so it hides the wall's upper edge and forms eaves.
            s.polygon({{0.02, 0.48}, {0.5, 0.06}, {0.98, 0.48}});
            s.area(kRed);
            s.rectangle(0.42, 0.68, 0.18, 0.32);
            s.area(kBrown);
            s.rectangle(0.2, 0.56, 0.14, 0.14);
            s.area(kSky);
            s.rectangle(0.68, 0.56, 0.14, 0.14);
            s.area(kSky);
            break;
        case Motif::FirstAidKit:
            // The handle goes down to 0.38 but the case begins at 0.32, so the case covers its
            // lower part and only the grip stands out.
            s.rounded(0.34, 0.22, 0.32, 0.16, 0.04);
            s.area(kGrey);
            s.rounded(0.06, 0.32, 0.88, 0.68, 0.08);
            s.area(kWhite);
            // The twelve corners make a cross with arms 0.14 thick and 0.42 long. Its middle,
            // (0.5, 0.66), is also the middle of the case.
            s.polygon({{0.43, 0.45},
                       {0.57, 0.45},
                       {0.57, 0.59},
                       {0.71, 0.59},
                       {0.71, 0.73},
                       {0.57, 0.73},
                       {0.57, 0.87},
                       {0.43, 0.87},
                       {0.43, 0.73},
                       {0.29, 0.73},
                       {0.29, 0.59},
                       {0.43, 0.59}});
            s.area(kRed);
            break;
        case Motif::Heart:
            // The outline runs from the bottom tip up the left side to the notch at (0.5, 0.3) and
            // down the right. The right half uses the left half's points with u replaced by 1 - u,
            // so a change on one side needs its twin on the other.
            s.moveTo(0.5, 0.95);
            s.curveTo(0.1, 0.65, 0.0, 0.4, 0.12, 0.25);
            s.curveTo(0.25, 0.08, 0.45, 0.15, 0.5, 0.3);
            s.curveTo(0.55, 0.15, 0.75, 0.08, 0.88, 0.25);
            s.curveTo(1.0, 0.4, 0.9, 0.65, 0.5, 0.95);
            s.area(kRed);
            break;
        case Motif::PillBottle:
            s.rounded(0.22, 0.28, 0.56, 0.72, 0.08);
            s.area(kOrange);
            // The cap overlaps the top of the bottle by 0.02 and is drawn after it, so no gap can
            // show between the two.
            s.rounded(0.18, 0.12, 0.64, 0.18, 0.04);
            s.area(kWhite);
            s.rectangle(0.3, 0.5, 0.4, 0.3);
            s.area(kWhite);
            s.moveTo(0.38, 0.6);
            s.lineTo(0.62, 0.6);
            s.moveTo(0.38, 0.7);
            s.lineTo(0.55, 0.7);
            s.lines();
            break;
        case Motif::Flame:
            s.moveTo(0.5, 1.0);
            s.curveTo(0.1, 1.0, 0.05, 0.6, 0.3, 0.35);
            s.curveTo(0.32, 0.5, 0.4, 0.55, 0.45, 0.5);
            s.curveTo(0.35, 0.3, 0.5, 0.1, 0.6, 0.0);
            s.curveTo(0.62, 0.25, 0.95, 0.45, 0.9, 0.75);
            s.curveTo(0.88, 0.92, 0.75, 1.0, 0.5, 1.0);
            s.area(kOrange);
            // The yellow core starts at 0.98, a little above the orange flame's foot at 1.0, and
            // stays inside it, so orange remains visible all round.
            s.moveTo(0.5, 0.98);
            s.curveTo(0.3, 0.98, 0.3, 0.75, 0.45, 0.62);
            s.curveTo(0.5, 0.72, 0.6, 0.72, 0.62, 0.65);
            s.curveTo(0.72, 0.78, 0.7, 0.98, 0.5, 0.98);
            s.area(kYellow);
            break;
        case Motif::Hydrant:
            s.rectangle(0.22, 0.9, 0.56, 0.1);
            s.area(kRed);
            s.rounded(0.08, 0.45, 0.84, 0.16, 0.06);
            s.area(kRed);
            // The barrel follows the cross piece and covers its middle, which leaves the two ends
            // standing out as side outlets.
            s.rectangle(0.28, 0.3, 0.44, 0.6);
            s.area(kRed);
            // The path starts where the arc does, at 0.5 - 0.24 = 0.26. With v pointing down, an
            // arc from pi to 2 pi passes over the top, so this makes a dome that peaks at 0.08 and
            // just meets the cap above.
            s.moveTo(0.26, 0.32);
            s.arc(0.5, 0.32, 0.24, kPi, 2 * kPi);
            s.close();
            s.area(kRed);
            s.rectangle(0.44, 0.02, 0.12, 0.07);
            s.area(kRed);
            s.circle(0.5, 0.6, 0.08);
            s.area(kYellow);
            break;
        case Motif::Ladder:
            s.rectangle(0.22, 0.0, 0.1, 1.0);
            s.area(kSilver);
            s.rectangle(0.68, 0.0, 0.1, 1.0);
            s.area(kSilver);
            for (int i = 0; i < 5; ++i) {
                // The gap between the rails runs from 0.32 to 0.68, exactly the rung's width of
                // 0.36. The five rungs start at v = 0.1, 0.3, 0.5, 0.7 and 0.9.
                s.rectangle(0.32, 0.1 + i * 0.2, 0.36, 0.06);
                s.area(kRed);
            }
            break;
        case Motif::CookingPot:
            // The handles reach from the edge to 0.16 on their side, while the pot begins at 0.12,
            // so the pot drawn next covers their inner ends.
            s.ellipse(0.08, 0.5, 0.08, 0.05);
            s.area(kGrey);
            s.ellipse(0.92, 0.5, 0.08, 0.05);
            s.area(kGrey);
            s.rounded(0.12, 0.4, 0.76, 0.6, 0.1);
            s.area(kSilver);
            s.rounded(0.08, 0.32, 0.84, 0.1, 0.04);
            s.area(kGrey);
            s.circle(0.5, 0.26, 0.06);
            s.area(kGrey);
            for (int i = 0; i < 3; ++i) {
                const double u = 0.3 + i * 0.2;
                s.moveTo(u, 0.18);
                // The two control points lean to opposite sides, which bends each wisp of steam
                // into an S. The middle wisp starts at 0.18, just above the lid's knob, whose top
                // is at 0.20.
                s.curveTo(u - 0.06, 0.12, u + 0.06, 0.06, u, 0.0);
            }
            s.lines();
            break;
        case Motif::Cupcake:
            s.polygon({{0.18, 0.5}, {0.82, 0.5}, {0.72, 1.0}, {0.28, 1.0}});
            s.area(kPink);
            // The icing follows the paper case and comes down to 0.52, which hides the top edge of
            // the case at 0.5. The folds below start at 0.55, clear of the icing.
            s.moveTo(0.1, 0.52);
            s.curveTo(0.0, 0.3, 0.25, 0.15, 0.5, 0.12);
            s.curveTo(0.75, 0.15, 1.0, 0.3, 0.9, 0.52);
            s.close();
            s.area(kCream);
            s.circle(0.5, 0.1, 0.08);
            s.area(kRed);
            s.moveTo(0.4, 0.55);
            s.lineTo(0.42, 0.95);
            s.moveTo(0.6, 0.55);
            s.lineTo(0.58, 0.95);
            s.lines();
            break;
        case Motif::Carrot:
            s.polygon({{0.3, 0.3}, {0.7, 0.3}, {0.52, 1.0}});
            s.area(kOrange);
            // The leaves reach down to 0.32 and lie over the top of the root at 0.3, so they
            // appear to grow out of it.
            s.ellipse(0.4, 0.16, 0.08, 0.16);
            s.area(kGreen);
            s.ellipse(0.6, 0.16, 0.08, 0.16);
            s.area(kGreen);
            s.moveTo(0.42, 0.5);
            s.lineTo(0.52, 0.5);
            s.moveTo(0.5, 0.7);
            s.lineTo(0.58, 0.7);
            s.lines();
            break;
        case Motif::Aeroplane:
            // The lower wing and the tail are drawn before the fuselage, which hides their roots.
            // The upper wing comes after it and lies on top, which puts one wing on the far side
            // and one on the near side.
            s.polygon({{0.38, 0.52}, {0.62, 0.52}, {0.45, 0.95}, {0.32, 0.95}});
            s.area(kRed);
            s.polygon({{0.08, 0.35}, {0.18, 0.35}, {0.26, 0.5}, {0.1, 0.5}});
            s.area(kRed);
            s.moveTo(0.08, 0.45);
            s.curveTo(0.08, 0.38, 0.8, 0.38, 0.95, 0.48);
            s.curveTo(0.8, 0.58, 0.08, 0.58, 0.08, 0.45);
            s.area(kWhite);
            s.polygon({{0.42, 0.46}, {0.6, 0.46}, {0.5, 0.15}, {0.4, 0.15}});
            s.area(kRed);
            s.circle(0.72, 0.47, 0.03);
            s.area(kSky);
            s.circle(0.82, 0.47, 0.03);
            s.area(kSky);
            break;
        case Motif::TrafficCone:
            s.rectangle(0.08, 0.88, 0.84, 0.12);
            s.area(kOrange);
            s.polygon({{0.42, 0.05}, {0.58, 0.05}, {0.8, 0.88}, {0.2, 0.88}});
            s.area(kOrange);
            // The stripe corners are worked out from the cone's sloping sides. The left side runs
            // from 0.42 at v = 0.05 to 0.2 at v = 0.88, so at v = 0.32 it is at 0.42 - 0.22 * 0.27
            // / 0.83 = 0.35. If the cone's shape changes, all eight stripe corners have to follow.
            s.polygon({{0.35, 0.32}, {0.65, 0.32}, {0.7, 0.5}, {0.3, 0.5}});
            s.area(kWhite);
            s.polygon({{0.27, 0.62}, {0.73, 0.62}, {0.77, 0.76}, {0.23, 0.76}});
            s.area(kWhite);
            break;
        case Motif::Car:
            s.polygon({{0.22, 0.5}, {0.32, 0.3}, {0.68, 0.3}, {0.8, 0.5}});
            s.area(kSky);
            // The body begins at 0.48 and the cabin ends at 0.5, so this covers the cabin's lower
            // edge.
            s.rounded(0.04, 0.48, 0.92, 0.32, 0.1);
            s.area(kBlue);
            s.moveTo(0.5, 0.3);
            s.lineTo(0.5, 0.5);
            s.lines();
            // The wheels follow the body, whose underside is at 0.8. They cover it at the arches
            // and reach down to 0.95.
            s.circle(0.26, 0.82, 0.13);
            s.area(kGrey);
            s.circle(0.74, 0.82, 0.13);
            s.area(kGrey);
            s.circle(0.26, 0.82, 0.05);
            s.area(kWhite);
            s.circle(0.74, 0.82, 0.05);
            s.area(kWhite);
            break;
        case Motif::Blackboard:
            // The legs start at 0.75, behind the frame that ends at 0.78, so their tops are hidden
            // once the frame is drawn.
            s.rectangle(0.15, 0.75, 0.06, 0.25);
            s.area(kBrown);
            s.rectangle(0.79, 0.75, 0.06, 0.25);
            s.area(kBrown);
            s.rectangle(0.02, 0.08, 0.96, 0.7);
            s.area(kBrown);
            // The writing surface is inset by 0.06 on all sides, which leaves an even wooden
            // frame.
            s.rectangle(0.08, 0.14, 0.84, 0.58);
            s.area(kDarkGreen);
            // A, B and C in chalk.
            s.moveTo(0.16, 0.58);
            s.lineTo(0.24, 0.26);
            s.lineTo(0.32, 0.58);
            // The crossbar ends exactly on the two legs: at v = 0.46 they have reached u = 0.19
            // and u = 0.29.
            s.moveTo(0.19, 0.46);
            s.lineTo(0.29, 0.46);
            // The stem of the B goes down first, then the lower and the upper bowl lead back to
            // its top, so the letter is one unbroken stroke.
            s.moveTo(0.42, 0.26);
            s.lineTo(0.42, 0.58);
            s.curveTo(0.58, 0.58, 0.58, 0.42, 0.42, 0.42);
            s.curveTo(0.54, 0.42, 0.54, 0.26, 0.42, 0.26);
            s.moveTo(0.82, 0.3);
            s.curveTo(0.7, 0.2, 0.62, 0.35, 0.64, 0.44);
            s.curveTo(0.66, 0.58, 0.76, 0.6, 0.82, 0.54);
            s.lines();
            break;
        case Motif::Book:
            // Both pages share the edge from (0.5, 0.3) to (0.5, 0.95), which forms the spine.
            s.polygon({{0.5, 0.3}, {0.95, 0.2}, {0.95, 0.85}, {0.5, 0.95}});
            s.area(kWhite);
            s.polygon({{0.5, 0.3}, {0.05, 0.2}, {0.05, 0.85}, {0.5, 0.95}});
            s.area(kWhite);
            for (int i = 0; i < 3; ++i) {
                const double v = 0.4 + i * 0.14;
                // The lines of text fall by 0.06 towards the spine over a length of 0.28, nearly
                // the slope of the page's top edge, so they look printed on the tilted page.
                s.moveTo(0.14, v - 0.02);
                s.lineTo(0.42, v + 0.04);
                s.moveTo(0.58, v + 0.04);
                s.lineTo(0.86, v - 0.02);
            }
            s.lines();
            break;
        case Motif::Apple:
            // The outline starts and ends in the dip at (0.5, 0.3), where the stalk is later
            // attached.
            s.moveTo(0.5, 0.3);
            s.curveTo(0.2, 0.15, 0.02, 0.4, 0.12, 0.68);
            s.curveTo(0.22, 0.95, 0.4, 1.0, 0.5, 0.92);
            s.curveTo(0.6, 1.0, 0.78, 0.95, 0.88, 0.68);
            s.curveTo(0.98, 0.4, 0.8, 0.15, 0.5, 0.3);
            s.area(kRed);
            s.ellipse(0.64, 0.14, 0.12, 0.06);
            s.area(kGreen);
            s.moveTo(0.5, 0.3);
            s.lineTo(0.47, 0.08);
            s.lines();
            break;
        case Motif::BrickWall:
            for (int row = 0; row < 5; ++row) {
                const double v = 0.2 + row * 0.16;
                // Odd rows move left by half a brick, so the upright joints do not line up from
                // row to row.
                const double shift = row % 2 == 0 ? 0.0 : 0.15;
                for (double u = 0.02 - shift; u < 0.98; u += 0.3) {
                    // Clips the bricks to the wall's sides. An even row ends with a piece from
                    // 0.92 to 0.98; an odd row starts at -0.13, so its first brick is cut to 0.02
                    // to 0.17.
                    const double left = std::max(0.02, u), right = std::min(0.98, u + 0.3);
                    s.rectangle(left, v, right - left, 0.16);
                    s.area(kRed);
                }
            }
            break;
        case Motif::Hammer:
            // The handle starts at 0.3 and the head reaches down to 0.34, so the head drawn next
            // seems to hold the handle.
            s.rounded(0.42, 0.3, 0.16, 0.7, 0.05);
            s.area(kBrown);
            s.polygon({{0.1, 0.1}, {0.75, 0.1}, {0.92, 0.22}, {0.75, 0.34}, {0.1, 0.34}});
            s.area(kGrey);
            break;
        case Motif::Wrench:
            s.moveTo(0.42, 0.3);
            s.lineTo(0.42, 0.92);
            s.arc(0.5, 0.92, 0.08, kPi, 2 * kPi);
            s.lineTo(0.58, 0.3);
            // From here the outline widens from the handle into the head. The step down to v =
            // 0.14 between u = 0.4 and u = 0.6 forms the open jaw, with equal prongs on both
            // sides.
            s.lineTo(0.72, 0.22);
            s.lineTo(0.72, 0.02);
            s.lineTo(0.6, 0.02);
            s.lineTo(0.6, 0.14);
            s.lineTo(0.4, 0.14);
            s.lineTo(0.4, 0.02);
            s.lineTo(0.28, 0.02);
            s.lineTo(0.28, 0.22);
            s.close();
            s.area(kSilver);
            break;
        case Motif::Gear:
            gear(s, 0.5, 0.55, 0.44, 10);
            s.area(kGrey);
            // The hole is a white disc painted over the gear, not an opening, so the background
            // does not show through it.
            s.circle(0.5, 0.55, 0.16);
            s.area(kWhite);
            break;
        case Motif::Easel:
            // The legs spread from 0.6, behind the canvas that ends at 0.68. The ledge is drawn
            // after the canvas and covers its lower edge.
            s.polygon({{0.45, 0.6}, {0.55, 0.6}, {0.9, 1.0}, {0.8, 1.0}});
            s.area(kBrown);
            s.polygon({{0.45, 0.6}, {0.55, 0.6}, {0.2, 1.0}, {0.1, 1.0}});
            s.area(kBrown);
            s.rectangle(0.1, 0.02, 0.8, 0.66);
            s.area(kWhite);
            s.rectangle(0.06, 0.64, 0.88, 0.06);
            s.area(kBrown);
            // A picture on the easel: a hill and the sun.
            s.moveTo(0.1, 0.5);
            s.curveTo(0.35, 0.3, 0.6, 0.35, 0.9, 0.52);
            s.lines();
            s.circle(0.7, 0.2, 0.08);
            s.area(kYellow);
            break;
        case Motif::Palette:
            s.moveTo(0.5, 0.15);
            s.curveTo(0.95, 0.15, 1.0, 0.55, 0.85, 0.7);
            s.curveTo(0.7, 0.85, 0.62, 0.7, 0.5, 0.8);
            s.curveTo(0.35, 0.95, 0.0, 0.8, 0.05, 0.5);
            s.curveTo(0.08, 0.25, 0.3, 0.15, 0.5, 0.15);
            s.area(kCream);
            // This white disc stands for the thumb hole. Like the dabs of paint it lies on top of
            // the board, so it stays white on any background.
            s.circle(0.3, 0.58, 0.07);
            s.area(kWhite);
            s.circle(0.25, 0.35, 0.08);
            s.area(kRed);
            s.circle(0.45, 0.3, 0.08);
            s.area(kBlue);
            s.circle(0.66, 0.33, 0.08);
            s.area(kYellow);
            s.circle(0.78, 0.53, 0.07);
            s.area(kGreen);
            break;
        case Motif::MusicNote:
            s.ellipse(0.3, 0.82, 0.17, 0.12);
            s.area(kPurple);
            // Stem and flag are one polygon, so no seam shows between them. It follows the note
            // head and overlaps its right end, from 0.42 to 0.47.
            s.polygon({{0.42, 0.82}, {0.42, 0.1}, {0.85, 0.0}, {0.85, 0.18}, {0.52, 0.26}, {0.52, 0.82}});
            s.area(kPurple);
            break;
        case Motif::Drum:
            // The drum is built from the bottom up. The rectangle ends at the centre of this
            // ellipse and hides its upper half, so a curved lower rim remains. The white ellipse
            // then covers the rectangle's straight top.
            s.ellipse(0.5, 0.85, 0.4, 0.1);
            s.area(kRed);
            s.rectangle(0.1, 0.4, 0.8, 0.45);
            s.area(kRed);
            s.ellipse(0.5, 0.4, 0.4, 0.1);
            s.area(kWhite);
            s.moveTo(0.1, 0.5);
            s.lineTo(0.3, 0.82);
            // The middle peak stops at 0.52 because the drum head bulges down to 0.5 there; the
            // outer ends may start at 0.5, where the head's edge is higher.
            s.lineTo(0.5, 0.52);
            s.lineTo(0.7, 0.82);
            s.lineTo(0.9, 0.5);
            s.lines();
            s.moveTo(0.3, 0.3);
            s.lineTo(0.1, 0.05);
            s.moveTo(0.7, 0.3);
            s.lineTo(0.9, 0.05);
            s.lines();
            break;
        case Motif::Flask:
            s.polygon({{0.38, 0.05}, {0.62, 0.05}, {0.62, 0.38}, {0.92, 0.95}, {0.08, 0.95}, {0.38, 0.38}});
            s.area(kWhite);
            // The liquid keeps just inside the sloping glass. At v = 0.62 the right wall is at
            // 0.62 + 0.3 * 0.24 / 0.57 = 0.746, and the liquid stops at 0.74.
            s.polygon({{0.26, 0.62}, {0.74, 0.62}, {0.9, 0.93}, {0.1, 0.93}});
            s.area(kGreen);
            s.circle(0.45, 0.78, 0.05);
            s.area(kWhite);
            s.circle(0.62, 0.72, 0.03);
            s.area(kWhite);
            break;
        case Motif::LightBulb:
            s.rectangle(0.36, 0.72, 0.28, 0.2);
            s.area(kGrey);
            // The glass starts and ends on the top edge of the socket at v = 0.72, and close()
            // draws the line between them. The filament also rises from that edge.
            s.moveTo(0.36, 0.72);
            s.curveTo(0.36, 0.55, 0.12, 0.5, 0.12, 0.32);
            s.curveTo(0.12, 0.1, 0.3, 0.02, 0.5, 0.02);
            s.curveTo(0.7, 0.02, 0.88, 0.1, 0.88, 0.32);
            s.curveTo(0.88, 0.5, 0.64, 0.55, 0.64, 0.72);
            s.close();
            s.area(kYellow);
            s.moveTo(0.42, 0.72);
            s.lineTo(0.42, 0.45);
            s.lineTo(0.5, 0.38);
            s.lineTo(0.58, 0.45);
            s.lineTo(0.58, 0.72);
            s.lines();
            break;
        case Motif::Envelope:
            s.rectangle(0.05, 0.3, 0.9, 0.6);
            s.area(kWhite);
            // The flap is an open V from the two upper corners. The stamp comes after it because
            // the right arm of the V would otherwise run across it.
            s.moveTo(0.05, 0.3);
            s.lineTo(0.5, 0.66);
            s.lineTo(0.95, 0.3);
            s.lines();
            s.rectangle(0.72, 0.38, 0.14, 0.14);
            s.area(kRed);
            break;
        case Motif::Mailbox:
            s.rectangle(0.44, 0.55, 0.12, 0.45);
            s.area(kBrown);
            s.moveTo(0.1, 0.6);
            // The line goes up to (0.1, 0.3), where the first quarter circle begins. That one
            // turns from left to top and the second from top to right, with a flat stretch between
            // them, and so rounds off the two upper corners.
            s.lineTo(0.1, 0.3);
            s.arc(0.3, 0.3, 0.2, kPi, 1.5 * kPi);
            s.lineTo(0.7, 0.1);
            s.arc(0.7, 0.3, 0.2, 1.5 * kPi, 2 * kPi);
            s.lineTo(0.9, 0.6);
            s.close();
            s.area(kBlue);
            s.rectangle(0.72, 0.18, 0.06, 0.3);
            s.area(kRed);
            s.polygon({{0.72, 0.18}, {0.92, 0.18}, {0.92, 0.3}, {0.72, 0.3}});
            s.area(kRed);
            break;
        case Motif::Fish:
            // The tail's point at 0.72 lies inside the body, which reaches to 0.80, so the body
            // drawn next covers the join.
            s.polygon({{0.72, 0.5}, {0.98, 0.28}, {0.98, 0.72}});
            s.area(kOrange);
            s.ellipse(0.44, 0.5, 0.36, 0.24);
            s.area(kOrange);
            s.circle(0.22, 0.44, 0.05);
            s.blot();
            s.moveTo(0.5, 0.28);
            // The gill starts and ends just inside the body's outline and bows towards the head.
            s.curveTo(0.42, 0.4, 0.42, 0.6, 0.5, 0.72);
            s.lines();
            break;
        case Motif::Bubbles:
            s.circle(0.3, 0.8, 0.16);
            s.area(kSky);
            s.circle(0.6, 0.45, 0.12);
            s.area(kSky);
            s.circle(0.4, 0.15, 0.09);
            s.area(kSky);
            break;
        case Motif::Seaweed:
            for (int i = 0; i < 3; ++i) {
                const double u = 0.2 + 0.3 * i;
                s.moveTo(u - 0.07, 1.0);
                // Both curves of a strand meet at the same tip, which makes a tapering blade 0.14
                // wide at the foot. The tips lie at v = 0.05, 0.15 and 0.25, so the strands get
                // shorter to the right.
                s.curveTo(u - 0.2, 0.7, u + 0.1, 0.4, u - 0.02, 0.05 + 0.1 * i);
                s.curveTo(u + 0.2, 0.4, u - 0.05, 0.7, u + 0.07, 1.0);
                s.close();
                s.area(kGreen);
            }
            break;
        case Motif::Bread:
            s.moveTo(0.05, 0.95);
            s.lineTo(0.05, 0.55);
            // With both control points at 0.25 the crust rises to about 0.33, so the cuts between
            // 0.4 and 0.5 stay on the loaf.
            s.curveTo(0.05, 0.25, 0.95, 0.25, 0.95, 0.55);
            s.lineTo(0.95, 0.95);
            s.close();
            s.area(kBrown);
            for (int i = 0; i < 3; ++i) {
                const double u = 0.28 + i * 0.22;
                s.moveTo(u - 0.06, 0.5);
                s.lineTo(u + 0.06, 0.4);
            }
            s.lines();
            break;
        case Motif::Boat:
            // The mast ends at 0.65, exactly on the deck line. The right sail begins at the mast's
            // right side, and the left one keeps a small gap.
            s.rectangle(0.47, 0.05, 0.06, 0.6);
            s.area(kBrown);
            s.polygon({{0.53, 0.08}, {0.92, 0.58}, {0.53, 0.58}});
            s.area(kWhite);
            s.polygon({{0.44, 0.15}, {0.44, 0.58}, {0.12, 0.58}});
            s.area(kRed);
            s.moveTo(0.02, 0.65);
            s.lineTo(0.98, 0.65);
            s.lineTo(0.82, 0.95);
            s.lineTo(0.18, 0.95);
            s.close();
            s.area(kBlue);
            break;
        case Motif::Anchor:
            s.circle(0.5, 0.12, 0.09);
            s.area(kGrey);
            s.rectangle(0.45, 0.2, 0.1, 0.7);
            s.area(kGrey);
            s.rectangle(0.25, 0.3, 0.5, 0.08);
            s.area(kGrey);
            s.moveTo(0.08, 0.6);
            // The outer curve sinks to about 0.92 and the inner one comes back at about 0.82, so
            // the arms are thickest at the bottom, where they cover the lower end of the shank.
            s.curveTo(0.1, 1.02, 0.9, 1.02, 0.92, 0.6);
            s.lineTo(0.82, 0.62);
            s.curveTo(0.78, 0.88, 0.22, 0.88, 0.18, 0.62);
            s.close();
            s.area(kGrey);
            break;
        case Motif::Lighthouse:
            s.polygon({{0.36, 0.3}, {0.64, 0.3}, {0.74, 1.0}, {0.26, 1.0}});
            s.area(kWhite);
            // Both red bands follow the taper of the tower, whose left side moves from 0.36 at the
            // top to 0.26 at the foot. At v = 0.5 that gives 0.33 and at v = 0.64 it gives 0.31,
            // the corners used here.
            s.polygon({{0.33, 0.5}, {0.67, 0.5}, {0.69, 0.64}, {0.31, 0.64}});
            s.area(kRed);
            s.polygon({{0.29, 0.78}, {0.71, 0.78}, {0.73, 0.92}, {0.27, 0.92}});
            s.area(kRed);
            s.rectangle(0.38, 0.14, 0.24, 0.16);
            s.area(kYellow);
            s.polygon({{0.32, 0.14}, {0.5, 0.0}, {0.68, 0.14}});
            s.area(kRed);
            break;
        case Motif::Camera:
            s.rectangle(0.3, 0.22, 0.22, 0.1);
            s.area(kGrey);
            s.rounded(0.04, 0.3, 0.92, 0.6, 0.08);
            s.area(kGrey);
            s.circle(0.5, 0.6, 0.22);
            s.area(kWhite);
            s.circle(0.5, 0.6, 0.12);
            s.area(kBlue);
            s.rectangle(0.74, 0.38, 0.12, 0.08);
            s.area(kYellow);
            break;
        case Motif::Scales:
            s.rectangle(0.47, 0.15, 0.06, 0.75);
            s.area(kYellow);
            s.rectangle(0.3, 0.9, 0.4, 0.1);
            s.area(kYellow);
            s.rectangle(0.1, 0.15, 0.8, 0.05);
            s.area(kYellow);
            // Each pan hangs from one end of the beam on two cords that spread to both sides. They
            // end at v = 0.55, the rim of the pan drawn afterwards.
            s.moveTo(0.15, 0.2);
            s.lineTo(0.05, 0.55);
            s.moveTo(0.15, 0.2);
            s.lineTo(0.25, 0.55);
            s.moveTo(0.85, 0.2);
            s.lineTo(0.75, 0.55);
            s.moveTo(0.85, 0.2);
            s.lineTo(0.95, 0.55);
            s.lines();
            s.moveTo(0.02, 0.55);
            s.curveTo(0.05, 0.7, 0.25, 0.7, 0.28, 0.55);
            s.close();
            s.area(kYellow);
            s.moveTo(0.72, 0.55);
            s.curveTo(0.75, 0.7, 0.95, 0.7, 0.98, 0.55);
            s.close();
            s.area(kYellow);
            break;
        case Motif::Gavel:
            s.rectangle(0.1, 0.85, 0.8, 0.15);
            s.area(kBrown);
            // The handle's upper end lies inside the outline of the head, so drawing the head
            // second hides it.
            s.polygon({{0.45, 0.45}, {0.53, 0.39}, {0.95, 0.75}, {0.87, 0.82}});
            s.area(kBrown);
            s.polygon({{0.12, 0.38}, {0.42, 0.08}, {0.64, 0.3}, {0.34, 0.6}});
            s.area(kBrown);
            break;
        case Motif::PawPrint:
            s.ellipse(0.5, 0.7, 0.24, 0.2);
            s.area(kBrown);
            s.ellipse(0.18, 0.42, 0.1, 0.12);
            s.area(kBrown);
            s.ellipse(0.38, 0.25, 0.1, 0.13);
            s.area(kBrown);
            s.ellipse(0.62, 0.25, 0.1, 0.13);
            s.area(kBrown);
            s.ellipse(0.82, 0.42, 0.1, 0.12);
            s.area(kBrown);
            break;
        case Motif::Bone:
            // The four knobs come first. The shaft then runs from the centres of the left pair to
            // those of the right pair and covers the inner edges between them.
            s.circle(0.14, 0.42, 0.1);
            s.area(kCream);
            s.circle(0.14, 0.62, 0.1);
            s.area(kCream);
            s.circle(0.86, 0.42, 0.1);
            s.area(kCream);
            s.circle(0.86, 0.62, 0.1);
            s.area(kCream);
            s.rectangle(0.14, 0.44, 0.72, 0.16);
            s.area(kCream);
            break;
        // The braces are needed because spines is initialised here; without them the jump to a
        // later case would skip that initialisation, which C++ does not allow.
        case Motif::Bookshelf: {
            s.rectangle(0.04, 0.02, 0.92, 0.98);
            s.area(kBrown);
            const Rgb spines[] = {kRed, kBlue, kGreen, kYellow, kPurple, kOrange};
            for (int shelf = 0; shelf < 3; ++shelf) {
                const double top = 0.06 + shelf * 0.31;
                s.rectangle(0.08, top, 0.84, 0.27);
                s.area(kCream);
                double u = 0.1;
                // Widths cycle through 0.07, 0.10 and 0.13, so three books with their gaps take
                // 0.33 on any shelf. After six books u is 0.76 and after the seventh it is past
                // 0.82, so a shelf holds seven. The widest last book ends at 0.89, inside the
                // shelf's right edge at 0.92.
                for (int book = 0; u < 0.82; ++book) {
                    const double width = 0.07 + 0.03 * ((book + shelf) % 3);
                    // Heights are 0.18, 0.21 or 0.24, always below the shelf opening of 0.27.
                    // Taking the height off the opening's lower edge makes the books stand on the
                    // board.
                    const double height = 0.18 + 0.03 * ((book * 2 + shelf) % 3);
                    s.rectangle(u, top + 0.27 - height, width, height);
                    // Each shelf starts two colours further on, with red, green and purple, so
                    // equal colours do not stack up in columns.
                    s.area(spines[(book + shelf * 2) % 6]);
                    u += width + 0.01;
                }
            }
            break;
        }
        case Motif::Shell:
            s.moveTo(0.1, 0.85);
            s.curveTo(0.0, 0.4, 0.3, 0.1, 0.5, 0.1);
            s.curveTo(0.7, 0.1, 1.0, 0.4, 0.9, 0.85);
            s.close();
            s.area(kPink);
            for (int i = 0; i < 4; ++i) {
                s.moveTo(0.5, 0.85);
                // The ribs fan out from the hinge to u = 0.2, 0.4, 0.6 and 0.8. The outer two stop
                // 0.15 lower because the shell is not as high at its sides.
                s.lineTo(0.2 + 0.2 * i, 0.25 + (i == 0 || i == 3 ? 0.15 : 0.0));
            }
            s.lines();
            break;
        case Motif::Tent:
            s.polygon({{0.5, 0.05}, {0.98, 1.0}, {0.02, 1.0}});
            s.area(kYellow);
            s.polygon({{0.5, 0.4}, {0.66, 1.0}, {0.34, 1.0}});
            s.area(kRed);
            break;
        case Motif::Badge:
            // The inner corners of this star lie 0.45 * 0.46 = 0.207 from the middle, so the disc
            // of radius 0.16 fits inside them.
            star(s, 0.5, 0.55, 0.46, 6);
            s.area(kYellow);
            s.circle(0.5, 0.55, 0.16);
            s.area(kYellow);
            break;
        case Motif::Stethoscope:
            s.moveTo(0.25, 0.05);
            s.curveTo(0.1, 0.5, 0.35, 0.7, 0.5, 0.7);
            s.curveTo(0.65, 0.7, 0.9, 0.5, 0.75, 0.05);
            // A new stroke starts at the point where both ear tubes meet. It ends inside the chest
            // piece, which is drawn last and covers the loose end.
            s.moveTo(0.5, 0.7);
            s.curveTo(0.5, 0.9, 0.7, 0.95, 0.78, 0.8);
            s.lines();
            s.circle(0.8, 0.74, 0.1);
            s.area(kSilver);
            break;
        case Motif::Spotlight:
            s.polygon({{0.38, 0.0}, {0.62, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
            s.area(kYellow);
            break;
        case Motif::Tower:
            s.polygon({{0.38, 0.35}, {0.62, 0.35}, {0.68, 1.0}, {0.32, 1.0}});
            s.area(kWhite);
            // The cabin's lower edge meets the shaft's top at 0.35 and overhangs it by 0.08 on
            // both sides, widening further towards the roof.
            s.polygon({{0.2, 0.12}, {0.8, 0.12}, {0.7, 0.35}, {0.3, 0.35}});
            s.area(kSky);
            s.rectangle(0.25, 0.04, 0.5, 0.08);
            s.area(kRed);
            s.rectangle(0.44, 0.72, 0.12, 0.28);
            s.area(kBrown);
            break;
        case Motif::Oven:
            s.rounded(0.05, 0.1, 0.9, 0.9, 0.06);
            s.area(kSilver);
            s.rounded(0.15, 0.35, 0.7, 0.52, 0.06);
            s.area(kGrey);
            s.rectangle(0.25, 0.45, 0.5, 0.3);
            s.area(kOrange);
            for (int i = 0; i < 3; ++i) {
                // The three knobs sit at u = 0.25, 0.5 and 0.75, in the strip above the door,
                // which starts at 0.35.
                s.circle(0.25 + i * 0.25, 0.22, 0.06);
                s.area(kRed);
            }
            break;
        case Motif::Kennel:
            s.rectangle(0.12, 0.42, 0.76, 0.58);
            s.area(kBrown);
            s.polygon({{0.02, 0.45}, {0.5, 0.05}, {0.98, 0.45}});
            s.area(kRed);
            s.moveTo(0.32, 1.0);
            s.lineTo(0.32, 0.7);
            // The left post ends at the arc's first point, 0.5 - 0.18 = 0.32, and the arc passes
            // over the top at 0.52 to the right post, giving a round-headed doorway.
            s.arc(0.5, 0.7, 0.18, kPi, 2 * kPi);
            s.lineTo(0.68, 1.0);
            s.close();
            s.area(kGrey);
            s.rounded(0.36, 0.32, 0.28, 0.1, 0.03);
            s.area(kWhite);
            break;
        case Motif::Crane:
            s.rectangle(0.22, 0.1, 0.12, 0.9);
            s.area(kYellow);
            for (int i = 0; i < 5; ++i) {
                // The braces are 0.16 apart and drop by 0.12 across the mast. The first starts at
                // the underside of the jib and the last ends at 0.94, still on the mast.
                s.moveTo(0.22, 0.18 + i * 0.16);
                s.lineTo(0.34, 0.3 + i * 0.16);
            }
            s.lines();
            s.rectangle(0.05, 0.1, 0.9, 0.08);
            s.area(kYellow);
            // The cable hangs from the underside of the jib at 0.18 to the top of the load at
            // 0.55, so moving either one means moving the cable ends too.
            s.moveTo(0.82, 0.18);
            s.lineTo(0.82, 0.55);
            s.lines();
            s.rectangle(0.72, 0.55, 0.2, 0.14);
            s.area(kRed);
            s.rectangle(0.04, 0.18, 0.14, 0.14);
            s.area(kGrey);
            break;
        case Motif::ShipWheel: {
            // Eight spokes with their handles through a rim round a hub.
            for (int i = 0; i < 8; ++i) {
                const double a = i * kPi / 4, c = std::cos(a), d = std::sin(a);
                s.circle(0.5 + 0.44 * c, 0.54 + 0.44 * d, 0.055);
                s.area(kBrown);
                const double w = 0.03;
                // The spoke is a bar along the direction (c, d), widened by w to both sides along
                // (-d, c). For a = 0 it covers u from 0.62 to 0.89 and v from 0.51 to 0.57.
                s.polygon({{0.5 + 0.12 * c - w * d, 0.54 + 0.12 * d + w * c},
                           {0.5 + 0.39 * c - w * d, 0.54 + 0.39 * d + w * c},
                           {0.5 + 0.39 * c + w * d, 0.54 + 0.39 * d - w * c},
                           {0.5 + 0.12 * c + w * d, 0.54 + 0.12 * d - w * c}});
                s.area(kBrown);
            }
            s.circle(0.5, 0.54, 0.34);
            s.area(kBrown);
            // This white disc leaves a rim between radius 0.25 and 0.34, but it also paints over
            // the inner part of the spokes. They are therefore drawn again below as lines.
            s.circle(0.5, 0.54, 0.25);
            s.area(kWhite);
            // Four full diameters, 45 degrees apart, give the eight inner spokes. The hub is drawn
            // last and covers their crossing.
            for (int i = 0; i < 4; ++i) {
                const double a = i * kPi / 4, c = std::cos(a), d = std::sin(a);
                s.moveTo(0.5 - 0.25 * c, 0.54 - 0.25 * d);
                s.lineTo(0.5 + 0.25 * c, 0.54 + 0.25 * d);
            }
            s.lines();
            s.circle(0.5, 0.54, 0.1);
            s.area(kYellow);
            break;
        }
        case Motif::Tractor:
            // A cab over a bonnet with a pipe, a big back wheel and a small front one.
            s.polygon({{0.1, 0.2}, {0.5, 0.2}, {0.5, 0.62}, {0.1, 0.62}});
            s.area(kRed);
            s.rectangle(0.18, 0.28, 0.24, 0.2);
            s.area(kWhite);
            s.rectangle(0.5, 0.42, 0.42, 0.22);
            s.area(kRed);
            s.rectangle(0.74, 0.22, 0.06, 0.2);
            s.area(kGrey);
            // Both wheels stand on the same ground: 0.74 + 0.24 and 0.84 + 0.14 are each 0.98.
            // They follow the bodywork so that they cover its lower edge.
            s.circle(0.3, 0.74, 0.24);
            s.area(kGrey);
            s.circle(0.3, 0.74, 0.1);
            s.area(kYellow);
            s.circle(0.8, 0.84, 0.14);
            s.area(kGrey);
            s.circle(0.8, 0.84, 0.05);
            s.area(kYellow);
            break;
        case Motif::Guitar:
            // Leaning a little, the neck up to the left: a body of two rounds, a sound hole, strings.
            s.polygon({{0.3, 0.02}, {0.44, 0.02}, {0.46, 0.14}, {0.32, 0.16}});
            s.area(kBrown);
            s.polygon({{0.35, 0.14}, {0.43, 0.13}, {0.52, 0.5}, {0.44, 0.52}});
            s.area(kBrown);
            // The two rounds overlap and cover the foot of the neck. The sound hole comes after
            // both because it lies across the place where they meet.
            s.circle(0.6, 0.77, 0.22);
            s.area(kOrange);
            s.circle(0.5, 0.52, 0.16);
            s.area(kOrange);
            s.circle(0.55, 0.64, 0.07);
            s.area(kBrown);
            s.polygon({{0.58, 0.82}, {0.74, 0.78}, {0.76, 0.84}, {0.6, 0.88}});
            s.area(kBrown);
            // The strings start on the head and end on the bridge, so they are stroked after all
            // the other parts.
            s.moveTo(0.38, 0.1);
            s.lineTo(0.66, 0.83);
            s.moveTo(0.41, 0.09);
            s.lineTo(0.7, 0.82);
            s.lines();
            break;
        case Motif::Thermometer:
        case Motif::Syringe:
        case Motif::Clipboard:
        case Motif::Bandage:
        case Motif::Whisk:
        case Motif::FryingPan:
        case Motif::Corn:
        case Motif::Pumpkin:
        case Motif::Parachute:
        case Motif::Whistle:
        case Motif::Siren:
        case Motif::Pencil:
        case Motif::Globe:
        case Motif::Saw:
        case Motif::Brush:
        case Motif::Rainbow:
        case Motif::Trumpet:
        case Motif::Magnet:
        case Motif::Microscope:
        case Motif::Parcel:
        case Motif::Octopus:
        case Motif::Turtle:
        case Motif::RollingPin:
        case Motif::Crab:
        case Motif::WateringCan:
        case Motif::Spade:
        case Motif::Toolbox:
        case Motif::OilCan:
        case Motif::Butterfly:
        case Motif::Mountain:
        case Motif::FilmStrip:
        case Motif::Crown:
        case Motif::Bow:
        case Motif::Fan:
        case Motif::Scroll:
        case Motif::PetBowl:
        case Motif::Glasses:
        case Motif::AlarmClock:
        case Motif::DeskLamp:
        case Motif::Compass:
        case Motif::Seagull:
        case Motif::Robot:
        case Motif::Battery:
        case Motif::Bolt:
        case Motif::Bridge:
        case Motif::Microphone:
        case Motif::Wheelbarrow:
        case Motif::SignalFlags:
            // The motifs above are listed by name, so a motif missing from both groups can still
            // be noticed by the compiler.
            drawJobMotif(s, motif);
            break;
    }
}

}  // namespace

// Draws one motif and leaves the caller's graphics state as it was. Size scales the unit square
// that the shapes are described in.
void drawMotif(cairo_t* cr, Motif motif, double x, double y, double size, const SketchInk& ink,
               bool mirrored) {
    Sketch sketch(cr, x, y, size, ink, mirrored);
    cairo_save(cr);
    // A path is not part of what cairo_save keeps, so one left over from the caller is dropped
    // here; otherwise it would be filled together with the motif's first outline.
    cairo_new_path(cr);
    drawShape(sketch, motif);
    cairo_restore(cr);
}

}  // namespace brindle::content
