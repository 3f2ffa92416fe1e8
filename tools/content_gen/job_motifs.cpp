/*
 * Draws small pictures from fixed shapes, mostly within a unit square whose v axis runs downwards.
 * The entry point offers the motif to each group function in turn; a group draws the motifs it has
 * a case for and ignores the rest, and no motif has a case in two groups, so at most one picture
 * results. A picture is built back to front: a path is traced, then area gives it a colour or
 * lines strokes it, so the order of shapes decides what covers what. Many shapes overlap slightly
 * on purpose to hide their joints, so moving one usually means checking its neighbours.
 */
#include "content_gen/job_motifs.hpp"

#include <cmath>
#include <numbers>

#include "content_gen/motif_colours.hpp"

namespace brindle::content {

namespace {

constexpr double kPi = std::numbers::pi;

// A bar `length` long and `width` wide centred on (u, v), turned `angle` radians from the u axis.
void bar(Sketch& s, double u, double v, double length, double width, double angle) {
    // (c, d) points along the bar and (-d, c) across it; (lu, lv) and (wu, wv) are half the length
    // and half the width in those directions. Length 0.4, width 0.2 and angle 0 give (0.2, 0) and
    // (0, 0.1). As v runs down, a negative angle makes the bar rise to the right.
    const double c = std::cos(angle), d = std::sin(angle);
    const double lu = c * length / 2, lv = d * length / 2, wu = -d * width / 2, wv = c * width / 2;
    // The corners go round the rim in order; swapping two would cross the edges into a bow tie.
    s.polygon({{u - lu - wu, v - lv - wv},
               {u + lu - wu, v + lv - wv},
               {u + lu + wu, v + lv + wv},
               {u - lu + wu, v - lv + wv}});
}

// A regular polygon of `sides` round (u, v), its first corner at `angle`.
void regular(Sketch& s, double u, double v, double r, int sides, double angle) {
    // Corners lie 2 * kPi / sides apart and close draws the last side. Six sides at angle 0 put
    // corners at the far left and right, with flat edges at top and bottom.
    for (int i = 0; i < sides; ++i) {
        const double a = angle + 2 * kPi * i / sides;
        if (i == 0)
            s.moveTo(u + r * std::cos(a), v + r * std::sin(a));
        else
            s.lineTo(u + r * std::cos(a), v + r * std::sin(a));
    }
    s.close();
}

// The empty default matters in this and the other groups: it lets drawJobMotif pass any motif
// without asking first who owns it.
void medical(Sketch& s, Motif motif) {
    switch (motif) {
        case Motif::Thermometer:
            s.rounded(0.4, 0.04, 0.2, 0.74, 0.1);
            s.area(kWhite);
            // The bulb spans v 0.67 to 0.97 and covers the tube's lower end at 0.78. The red
            // column drawn next stops at 0.74, inside the bulb, so the two reds join.
            s.circle(0.5, 0.82, 0.15);
            s.area(kRed);
            s.rectangle(0.46, 0.4, 0.08, 0.34);
            s.area(kRed);
            // The marks start at the tube's right edge, 0.4 + 0.2 = 0.6. Each has its own moveTo,
            // so one lines call strokes both without linking them.
            s.moveTo(0.6, 0.16);
            s.lineTo(0.7, 0.16);
            s.moveTo(0.6, 0.28);
            s.lineTo(0.7, 0.28);
            s.lines();
            break;
        case Motif::Syringe:
            // The parts are stacked edge to edge: 0.02 + 0.08 = 0.1, 0.1 + 0.18 = 0.28, 0.28 +
            // 0.06 = 0.34, 0.34 + 0.44 = 0.78, where the needle begins. Changing one height means
            // shifting everything below it.
            s.rectangle(0.26, 0.02, 0.48, 0.08);
            s.area(kGrey);
            s.rectangle(0.45, 0.1, 0.1, 0.18);
            s.area(kGrey);
            s.rectangle(0.2, 0.28, 0.6, 0.06);
            s.area(kGrey);
            s.rectangle(0.34, 0.34, 0.32, 0.44);
            s.area(kSky);
            s.polygon({{0.42, 0.78}, {0.58, 0.78}, {0.52, 0.86}, {0.52, 1.0}, {0.48, 1.0}, {0.48, 0.86}});
            s.area(kSilver);
            break;
        case Motif::Clipboard:
            s.rounded(0.12, 0.1, 0.76, 0.9, 0.06);
            s.area(kBrown);
            s.rectangle(0.2, 0.22, 0.6, 0.7);
            s.area(kWhite);
            // Drawn after the board so it overlaps the board's top edge at 0.1; it ends at 0.18,
            // just above the paper at 0.22.
            s.rounded(0.32, 0.02, 0.36, 0.16, 0.04);
            s.area(kGrey);
            // The tick is one stroke of three points, down to 0.48 and up to 0.32; the two rules
            // below it are separate strokes.
            s.moveTo(0.28, 0.4);
            s.lineTo(0.36, 0.48);
            s.lineTo(0.48, 0.32);
            s.moveTo(0.28, 0.66);
            s.lineTo(0.72, 0.66);
            s.moveTo(0.28, 0.8);
            s.lineTo(0.62, 0.8);
            s.lines();
            break;
        case Motif::Bandage:
            // Half the length and half the width each add their share at 45 degrees: (0.48 + 0.15)
            // * 0.707 = 0.445, so the strip spans u 0.055 to 0.945 and just fits.
            bar(s, 0.5, 0.55, 0.96, 0.3, -kPi / 4);
            s.area(kCream);
            // Same centre, width and angle as the strip, with the length cut to the width, which
            // makes a square pad lying exactly across it.
            bar(s, 0.5, 0.55, 0.3, 0.3, -kPi / 4);
            s.area(kPink);
            break;
        default:
            break;
    }
}

void kitchen(Sketch& s, Motif motif) {
    switch (motif) {
        case Motif::Whisk:
            s.rounded(0.42, 0.62, 0.16, 0.38, 0.06);
            s.area(kRed);
            // Two curves mirrored about u = 0.5 end where they began, so no close is needed. The
            // loop reaches 0.64, a little over the handle's top at 0.62.
            s.moveTo(0.5, 0.64);
            s.curveTo(0.1, 0.4, 0.2, 0.0, 0.5, 0.0);
            s.curveTo(0.8, 0.0, 0.9, 0.4, 0.5, 0.64);
            s.area(kSilver);
            // Only stroked, so the silver behind this inner loop stays visible.
            s.moveTo(0.5, 0.62);
            s.curveTo(0.32, 0.4, 0.36, 0.1, 0.5, 0.08);
            s.curveTo(0.64, 0.1, 0.68, 0.4, 0.5, 0.62);
            s.lines();
            break;
        case Motif::FryingPan:
            // The handle comes first so the pan, which reaches u 0.7, hides the inner end at 0.66.
            s.polygon({{0.66, 0.56}, {1.0, 0.44}, {1.0, 0.56}, {0.7, 0.68}});
            s.area(kBrown);
            s.circle(0.36, 0.62, 0.34);
            s.area(kGrey);
            s.ellipse(0.34, 0.62, 0.2, 0.15);
            s.area(kWhite);
            s.circle(0.38, 0.6, 0.07);
            s.area(kYellow);
            break;
        case Motif::RollingPin:
            s.rounded(0.0, 0.44, 0.2, 0.12, 0.05);
            s.area(kBrown);
            s.rounded(0.8, 0.44, 0.2, 0.12, 0.05);
            s.area(kBrown);
            // Spans u 0.18 to 0.82 and so covers 0.02 of each handle, leaving no gap at the ends.
            s.rounded(0.18, 0.34, 0.64, 0.32, 0.08);
            s.area(kCream);
            s.polygon({{0.1, 1.0}, {0.2, 0.76}, {0.8, 0.76}, {0.9, 1.0}});
            s.area(kCream);
            break;
        default:
            break;
    }
}

void farmAndGarden(Sketch& s, Motif motif) {
    switch (motif) {
        case Motif::Corn:
            // The outline runs down the right side, across a flat base and back up the left to its
            // first point; the sides mirror each other about u = 0.5.
            s.moveTo(0.5, 0.02);
            s.curveTo(0.74, 0.1, 0.72, 0.6, 0.6, 0.8);
            s.lineTo(0.4, 0.8);
            s.curveTo(0.28, 0.6, 0.26, 0.1, 0.5, 0.02);
            s.area(kYellow);
            // The leaves go over the cob. They mirror each other (0.12 and 0.88, 0.2 and 0.8) and
            // meet at the bottom point.
            s.polygon({{0.5, 1.0}, {0.12, 0.34}, {0.2, 0.3}, {0.46, 0.76}});
            s.area(kGreen);
            s.polygon({{0.5, 1.0}, {0.88, 0.34}, {0.8, 0.3}, {0.54, 0.76}});
            s.area(kGreen);
            // The middle row is wider, 0.38 to 0.62, to follow the swell of the cob.
            s.moveTo(0.4, 0.24);
            s.lineTo(0.6, 0.24);
            s.moveTo(0.38, 0.4);
            s.lineTo(0.62, 0.4);
            s.moveTo(0.4, 0.56);
            s.lineTo(0.6, 0.56);
            s.moveTo(0.5, 0.1);
            s.lineTo(0.5, 0.66);
            s.lines();
            break;
        case Motif::Pumpkin:
            s.ellipse(0.3, 0.66, 0.24, 0.3);
            s.area(kOrange);
            s.ellipse(0.7, 0.66, 0.24, 0.3);
            s.area(kOrange);
            // The outer lobes overlap between u 0.46 and 0.54. This one, 0.3 to 0.7, is drawn
            // after them to cover that seam and leave the look of three ribs.
            s.ellipse(0.5, 0.66, 0.2, 0.32);
            s.area(kOrange);
            s.polygon({{0.44, 0.36}, {0.48, 0.08}, {0.6, 0.02}, {0.56, 0.36}});
            s.area(kGreen);
            s.polygon({{0.58, 0.2}, {0.9, 0.06}, {0.8, 0.26}});
            s.area(kGreen);
            break;
        case Motif::WateringCan:
            s.polygon({{0.7, 0.62}, {0.94, 0.24}, {1.0, 0.3}, {0.76, 0.8}});
            s.area(kGreen);
            s.polygon({{0.86, 0.16}, {1.0, 0.18}, {0.98, 0.36}});
            s.area(kGreen);
            // The handle is a band, not a filled arch: the outer curve goes over, lineTo steps in
            // from 0.56 to 0.48, the inner curve returns to 0.32, and close joins it to 0.24.
            s.moveTo(0.24, 0.44);
            s.curveTo(0.2, 0.12, 0.6, 0.12, 0.56, 0.44);
            s.lineTo(0.48, 0.44);
            s.curveTo(0.5, 0.24, 0.3, 0.24, 0.32, 0.44);
            s.close();
            s.area(kGreen);
            // Drawn after handle and spout to cover their ends: its top at 0.42 lies above the
            // handle's feet at 0.44, and its right side at 0.72 passes the spout's start at 0.7.
            s.rounded(0.1, 0.42, 0.62, 0.58, 0.06);
            s.area(kGreen);
            s.circle(0.4, 0.72, 0.1);
            s.area(kYellow);
            break;
        case Motif::Wheelbarrow:
            s.polygon({{0.9, 0.5}, {1.0, 0.62}, {0.96, 0.66}, {0.84, 0.54}});
            s.area(kBrown);
            s.polygon({{0.3, 0.72}, {0.24, 1.0}, {0.3, 1.0}, {0.38, 0.72}});
            s.area(kBrown);
            s.polygon({{0.02, 0.3}, {0.86, 0.3}, {0.72, 0.68}, {0.16, 0.68}});
            s.area(kGreen);
            // The wheel's top is at 0.82 - 0.16 = 0.66, slightly over the tray's bottom at 0.68,
            // so it has to follow the tray.
            s.circle(0.66, 0.82, 0.16);
            s.area(kGrey);
            s.circle(0.66, 0.82, 0.05);
            s.area(kWhite);
            break;
        case Motif::Spade:
            s.rectangle(0.44, 0.16, 0.12, 0.46);
            s.area(kBrown);
            s.rounded(0.26, 0.02, 0.48, 0.14, 0.06);
            s.area(kBrown);
            // The blade starts at 0.6 and covers the end of the shaft, which runs to 0.62.
            s.moveTo(0.26, 0.6);
            s.lineTo(0.74, 0.6);
            s.lineTo(0.74, 0.8);
            s.lineTo(0.5, 1.0);
            s.lineTo(0.26, 0.8);
            s.close();
            s.area(kSilver);
            break;
        case Motif::Butterfly:
            s.ellipse(0.28, 0.34, 0.24, 0.22);
            s.area(kPurple);
            s.ellipse(0.72, 0.34, 0.24, 0.22);
            s.area(kPurple);
            s.ellipse(0.32, 0.72, 0.16, 0.18);
            s.area(kPink);
            s.ellipse(0.68, 0.72, 0.16, 0.18);
            s.area(kPink);
            // The upper wings cross the middle, reaching 0.52 from the left and 0.48 from the
            // right; the body, 0.44 to 0.56, must come later to cover that overlap.
            s.ellipse(0.5, 0.52, 0.06, 0.34);
            s.area(kBrown);
            s.polygon({{0.46, 0.2}, {0.3, 0.0}, {0.34, 0.0}, {0.5, 0.18}});
            s.area(kBrown);
            s.polygon({{0.54, 0.2}, {0.7, 0.0}, {0.66, 0.0}, {0.5, 0.18}});
            s.area(kBrown);
            break;
        default:
            break;
    }
}

void skyAndSea(Sketch& s, Motif motif) {
    switch (motif) {
        case Motif::Parachute:
            // The cords come first so that the canopy covers their upper ends and the box,
            // starting at 0.72, covers the lower ones.
            s.polygon({{0.1, 0.42}, {0.46, 0.74}, {0.48, 0.72}, {0.16, 0.42}});
            s.area(kGrey);
            s.polygon({{0.9, 0.42}, {0.54, 0.74}, {0.52, 0.72}, {0.84, 0.42}});
            s.area(kGrey);
            s.moveTo(0.02, 0.44);
            // The control points lie above the square but the curve does not: its top is at v = (2
            // * 0.44 - 6 * 0.1) / 8 = 0.035.
            s.curveTo(0.02, -0.1, 0.98, -0.1, 0.98, 0.44);
            // Three scallops, each 0.32 wide, lead back from 0.98 through 0.66 and 0.34 to the
            // starting point, which closes the outline.
            s.curveTo(0.86, 0.34, 0.74, 0.34, 0.66, 0.44);
            s.curveTo(0.56, 0.34, 0.44, 0.34, 0.34, 0.44);
            s.curveTo(0.26, 0.34, 0.14, 0.34, 0.02, 0.44);
            s.area(kRed);
            s.rectangle(0.38, 0.72, 0.24, 0.26);
            s.area(kBrown);
            break;
        case Motif::Rainbow:
            // With v downwards, going from kPi to 2 * kPi passes over the top. The moveTo is the
            // arc's own start, 0.5 - 0.5 = 0, so no stray line is added.
            s.moveTo(0.0, 0.9);
            s.arc(0.5, 0.9, 0.5, kPi, 2 * kPi);
            s.close();
            s.area(kRed);
            // The bands are whole half discs of radius 0.5, 0.36 and 0.22 painted largest first,
            // leaving 0.14 of each outer one in sight. In another order the big disc would hide
            // the rest.
            s.moveTo(0.14, 0.9);
            s.arc(0.5, 0.9, 0.36, kPi, 2 * kPi);
            s.close();
            s.area(kYellow);
            s.moveTo(0.28, 0.9);
            s.arc(0.5, 0.9, 0.22, kPi, 2 * kPi);
            s.close();
            s.area(kBlue);
            // As wide as the two outer bands together, 2 * 0.14 = 0.28, so each block sits right
            // under their feet.
            s.rectangle(0.0, 0.9, 0.28, 0.1);
            s.area(kWhite);
            s.rectangle(0.72, 0.9, 0.28, 0.1);
            s.area(kWhite);
            break;
        case Motif::Mountain:
            s.polygon({{0.0, 1.0}, {0.36, 0.1}, {0.72, 1.0}});
            s.area(kGrey);
            s.polygon({{0.4, 1.0}, {0.72, 0.36}, {1.0, 1.0}});
            s.area(kGreen);
            // The lower corners lie on the grey slopes: at v 0.4, a third of the way down, the
            // edges are 0.36 / 3 = 0.12 either side of the peak, at 0.24 and 0.48. Moving the peak
            // means working these out again.
            s.polygon({{0.24, 0.4}, {0.36, 0.1}, {0.48, 0.4}, {0.42, 0.34}, {0.36, 0.42}, {0.3, 0.34}});
            s.area(kWhite);
            break;
        case Motif::Octopus:
            for (int i = 0; i < 4; ++i) {
                // Arms are rooted at u 0.2, 0.4, 0.6 and 0.8; the left two lean left and the right
                // two lean right, so the outermost tips land at 0.08 and 0.92.
                const double u = 0.2 + 0.2 * i, lean = i < 2 ? -0.12 : 0.12;
                s.moveTo(u - 0.07, 0.5);
                s.curveTo(u - 0.1, 0.7, u + lean + 0.08, 0.78, u + lean, 1.0);
                s.curveTo(u + lean + 0.16, 0.8, u + 0.1, 0.66, u + 0.07, 0.5);
                s.close();
                s.area(kPurple);
            }
            // Follows the arms because it reaches down to 0.68 and overlaps their roots at 0.5.
            s.ellipse(0.5, 0.36, 0.32, 0.32);
            s.area(kPurple);
            s.circle(0.38, 0.38, 0.06);
            s.area(kWhite);
            s.circle(0.62, 0.38, 0.06);
            s.area(kWhite);
            break;
        case Motif::Turtle:
            for (const double u : {0.22, 0.78}) {
                s.ellipse(u, 0.84, 0.1, 0.14);
                s.area(kGreen);
            }
            s.circle(0.9, 0.5, 0.1);
            s.area(kGreen);
            // Close draws the flat underside at 0.8. The shell comes after legs and head so that
            // it covers where they join it.
            s.moveTo(0.04, 0.8);
            s.curveTo(0.04, 0.1, 0.86, 0.1, 0.86, 0.8);
            s.close();
            s.area(kDarkGreen);
            // Centred at u 0.45, midway between the shell's edges at 0.04 and 0.86.
            regular(s, 0.45, 0.56, 0.14, 6, 0);
            s.area(kYellow);
            break;
        case Motif::Crab:
            // side is -1 for the left half and 1 for the right. It multiplies every offset from u
            // = 0.5 and every angle, so one set of numbers draws both halves as mirror images.
            for (int side = -1; side <= 1; side += 2) {
                for (int leg = 0; leg < 3; ++leg) {
                    // The three legs sit at v 0.72, 0.82 and 0.92 and tilt more steeply each time:
                    // 0.35, 0.65, 0.95 radians.
                    bar(s, 0.5 + side * 0.36, 0.72 + leg * 0.1, 0.3, 0.07, side * (0.35 + leg * 0.3));
                    s.area(kRed);
                }
                bar(s, 0.5 + side * 0.28, 0.42, 0.26, 0.09, side * 1.1);
                s.area(kRed);
                s.moveTo(0.5 + side * 0.2, 0.3);
                s.lineTo(0.5 + side * 0.22, 0.06);
                s.lineTo(0.5 + side * 0.36, 0.2);
                s.lineTo(0.5 + side * 0.44, 0.04);
                s.lineTo(0.5 + side * 0.48, 0.3);
                s.lineTo(0.5 + side * 0.34, 0.4);
                s.close();
                s.area(kRed);
                // The 0.02 is half the stalk's width and is not multiplied by side, because a
                // rectangle is placed by its left edge on both halves: 0.38 to 0.42 and 0.58 to
                // 0.62.
                s.rectangle(0.5 + side * 0.1 - 0.02, 0.34, 0.04, 0.16);
                s.area(kRed);
                s.circle(0.5 + side * 0.1, 0.34, 0.05);
                s.area(kWhite);
            }
            // Drawn after both halves, so it covers the inner ends of the limbs and the feet of
            // the eye stalks.
            s.ellipse(0.5, 0.64, 0.34, 0.2);
            s.area(kRed);
            break;
        case Motif::Seagull:
            // One outline for body and wings: along the upper edges from left to right, then back
            // underneath to the first point.
            s.moveTo(0.0, 0.3);
            s.curveTo(0.2, 0.2, 0.4, 0.3, 0.5, 0.6);
            s.curveTo(0.6, 0.3, 0.8, 0.2, 1.0, 0.3);
            s.curveTo(0.8, 0.36, 0.6, 0.5, 0.54, 0.8);
            s.lineTo(0.46, 0.8);
            s.curveTo(0.4, 0.5, 0.2, 0.36, 0.0, 0.3);
            s.area(kWhite);
            s.polygon({{0.46, 0.78}, {0.54, 0.78}, {0.5, 0.98}});
            s.area(kYellow);
            break;
        case Motif::SignalFlags:
            // A mast with a square flag parted by a cross and a pennant under it.
            s.rectangle(0.08, 0.0, 0.08, 1.0);
            s.area(kBrown);
            s.rectangle(0.16, 0.06, 0.5, 0.36);
            s.area(kBlue);
            // The strokes join the flag's opposite corners, with 0.16 + 0.5 = 0.66 and 0.06 + 0.36
            // = 0.42; they must change along with the rectangle above.
            s.moveTo(0.16, 0.06);
            s.lineTo(0.66, 0.42);
            s.moveTo(0.66, 0.06);
            s.lineTo(0.16, 0.42);
            s.lines();
            s.polygon({{0.16, 0.5}, {0.96, 0.62}, {0.16, 0.76}});
            s.area(kYellow);
            s.rectangle(0.0, 0.92, 0.24, 0.08);
            s.area(kBrown);
            break;
        case Motif::Compass:
            s.circle(0.5, 0.55, 0.44);
            s.area(kSilver);
            // Both needles are diamonds centred on the case at (0.5, 0.55). The white one lies
            // across the red and covers its middle.
            s.polygon({{0.5, 0.14}, {0.6, 0.55}, {0.5, 0.96}, {0.4, 0.55}});
            s.area(kRed);
            s.polygon({{0.1, 0.55}, {0.5, 0.47}, {0.9, 0.55}, {0.5, 0.63}});
            s.area(kWhite);
            s.polygon({{0.42, 0.02}, {0.58, 0.02}, {0.54, 0.12}, {0.46, 0.12}});
            s.area(kSilver);
            break;
        default:
            break;
    }
}

void townAndSchool(Sketch& s, Motif motif) {
    switch (motif) {
        case Motif::Whistle:
            s.circle(0.2, 0.3, 0.1);
            s.area(kSilver);
            s.polygon({{0.5, 0.36}, {1.0, 0.36}, {1.0, 0.56}, {0.5, 0.62}});
            s.area(kSilver);
            // Reaches u 0.66 and overlaps both the mouthpiece, which starts at 0.5, and the small
            // ring, so the silver shapes read as one body. The white openings must come after it.
            s.circle(0.36, 0.64, 0.3);
            s.area(kSilver);
            s.circle(0.36, 0.64, 0.1);
            s.area(kWhite);
            s.rectangle(0.54, 0.38, 0.12, 0.08);
            s.area(kWhite);
            break;
        case Motif::Siren:
            s.polygon({{0.02, 0.22}, {0.18, 0.3}, {0.14, 0.36}});
            s.area(kYellow);
            s.polygon({{0.98, 0.22}, {0.82, 0.3}, {0.86, 0.36}});
            s.area(kYellow);
            s.polygon({{0.44, 0.0}, {0.56, 0.0}, {0.54, 0.14}, {0.46, 0.14}});
            s.area(kYellow);
            // The arc starts at 0.5 - 0.26 = 0.24 and ends at 0.76, exactly where the straight
            // sides stand, so the dome has no step.
            s.moveTo(0.24, 0.8);
            s.lineTo(0.24, 0.44);
            s.arc(0.5, 0.44, 0.26, kPi, 2 * kPi);
            s.lineTo(0.76, 0.8);
            s.close();
            s.area(kBlue);
            // Starts at 0.78 to cover the dome's lower edge at 0.8.
            s.rectangle(0.12, 0.78, 0.76, 0.2);
            s.area(kGrey);
            break;
        case Motif::Pencil:
            s.polygon({{0.36, 0.12}, {0.64, 0.12}, {0.64, 0.74}, {0.5, 1.0}, {0.36, 0.74}});
            s.area(kYellow);
            // Repaints the end of the yellow shape using the same three points; if they differed,
            // a yellow sliver would show round the tip.
            s.polygon({{0.36, 0.74}, {0.64, 0.74}, {0.5, 1.0}});
            s.area(kCream);
            s.rounded(0.36, 0.0, 0.28, 0.12, 0.04);
            s.area(kPink);
            s.moveTo(0.45, 0.14);
            s.lineTo(0.45, 0.72);
            s.moveTo(0.55, 0.14);
            s.lineTo(0.55, 0.72);
            s.lines();
            break;
        case Motif::Globe:
            s.rectangle(0.3, 0.92, 0.4, 0.08);
            s.area(kBrown);
            s.rectangle(0.46, 0.78, 0.08, 0.14);
            s.area(kBrown);
            s.circle(0.5, 0.42, 0.36);
            s.area(kSky);
            // The land lies inside the sphere without clipping: its farthest corner, (0.7, 0.66),
            // is about 0.31 from the centre, under the radius of 0.36.
            s.polygon({{0.3, 0.24}, {0.5, 0.16}, {0.56, 0.34}, {0.4, 0.5}, {0.28, 0.4}});
            s.area(kGreen);
            s.polygon({{0.58, 0.5}, {0.74, 0.44}, {0.7, 0.66}, {0.6, 0.7}});
            s.area(kGreen);
            break;
        case Motif::Parcel:
            // Both loops start and end at (0.5, 0.3), the middle of the box's top edge, where the
            // upright ribbon from 0.44 to 0.56 meets them.
            s.moveTo(0.5, 0.3);
            s.curveTo(0.2, 0.0, 0.1, 0.3, 0.5, 0.3);
            s.curveTo(0.9, 0.3, 0.8, 0.0, 0.5, 0.3);
            s.area(kRed);
            s.rectangle(0.06, 0.3, 0.88, 0.7);
            s.area(kBrown);
            s.rectangle(0.44, 0.3, 0.12, 0.7);
            s.area(kRed);
            s.rectangle(0.06, 0.56, 0.88, 0.12);
            s.area(kRed);
            break;
        case Motif::Crown:
            s.polygon({{0.06, 0.86},
                       {0.06, 0.3},
                       {0.28, 0.56},
                       {0.5, 0.16},
                       {0.72, 0.56},
                       {0.94, 0.3},
                       {0.94, 0.86}});
            s.area(kYellow);
            s.rectangle(0.06, 0.8, 0.88, 0.16);
            s.area(kYellow);
            for (const double u : {0.06, 0.5, 0.94}) {
                // Each ball is centred 0.04 above its point (0.12 over 0.16, 0.26 over 0.3), and
                // with radius 0.06 it overlaps the tip. The exact comparison holds because u comes
                // from the same literal.
                s.circle(u, u == 0.5 ? 0.12 : 0.26, 0.06);
                s.area(kRed);
            }
            break;
        case Motif::Bow:
            s.polygon({{0.44, 0.5}, {0.02, 0.18}, {0.02, 0.78}});
            s.area(kPink);
            s.polygon({{0.56, 0.5}, {0.98, 0.18}, {0.98, 0.78}});
            s.area(kPink);
            s.polygon({{0.44, 0.54}, {0.26, 1.0}, {0.36, 0.92}, {0.44, 1.0}, {0.5, 0.58}});
            s.area(kPink);
            // The knot spans 0.38 to 0.62 and comes last, to cover the loops' inner ends at 0.44
            // and 0.56.
            s.rounded(0.38, 0.38, 0.24, 0.24, 0.06);
            s.area(kRed);
            break;
        case Motif::Fan:
            for (int i = 0; i < 5; ++i) {
                // Five sectors of 36 degrees fill the upper half circle; i = 1 runs from 216 to
                // 252 degrees. Each starts at the pivot and goes out to the arc's first point, so
                // close makes a clean wedge.
                const double a0 = kPi + i * kPi / 5, a1 = a0 + kPi / 5;
                s.moveTo(0.5, 0.9);
                s.lineTo(0.5 + 0.48 * std::cos(a0), 0.9 + 0.48 * std::sin(a0));
                s.arc(0.5, 0.9, 0.48, a0, a1);
                s.close();
                s.area(i % 2 == 0 ? kRed : kYellow);
            }
            // Hides the spot where all the wedges meet.
            s.circle(0.5, 0.9, 0.08);
            s.area(kBrown);
            break;
        case Motif::Scroll:
            s.rectangle(0.18, 0.14, 0.64, 0.72);
            s.area(kCream);
            // Each roll overlaps the sheet by 0.04, and its radius of 0.07 is half its height,
            // which makes the ends fully round.
            s.rounded(0.08, 0.04, 0.84, 0.14, 0.07);
            s.area(kCream);
            s.rounded(0.08, 0.82, 0.84, 0.14, 0.07);
            s.area(kCream);
            s.polygon({{0.6, 0.62}, {0.76, 0.62}, {0.76, 0.98}, {0.68, 0.9}, {0.6, 0.98}});
            s.area(kRed);
            s.moveTo(0.28, 0.3);
            s.lineTo(0.72, 0.3);
            s.moveTo(0.28, 0.44);
            s.lineTo(0.72, 0.44);
            s.moveTo(0.28, 0.58);
            s.lineTo(0.5, 0.58);
            s.lines();
            break;
        case Motif::PetBowl:
            s.moveTo(0.14, 0.56);
            s.curveTo(0.2, 0.2, 0.8, 0.2, 0.86, 0.56);
            s.close();
            s.area(kBrown);
            // The rim at 0.54 covers the mound's flat underside at 0.56, so the mound has to be
            // drawn first.
            s.polygon({{0.04, 0.54}, {0.96, 0.54}, {0.8, 0.98}, {0.2, 0.98}});
            s.area(kBlue);
            s.polygon({{0.36, 0.7}, {0.64, 0.7}, {0.64, 0.8}, {0.36, 0.8}});
            s.area(kWhite);
            break;
        case Motif::Glasses:
            s.rounded(0.02, 0.36, 0.4, 0.32, 0.08);
            s.area(kBlue);
            s.rounded(0.58, 0.36, 0.4, 0.32, 0.08);
            s.area(kBlue);
            // The lens is inset 0.08 from the frame on all four sides, and what remains of the
            // blue is the rim. The right side repeats both shapes 0.56 further along.
            s.rounded(0.1, 0.44, 0.24, 0.16, 0.04);
            s.area(kSky);
            s.rounded(0.66, 0.44, 0.24, 0.16, 0.04);
            s.area(kSky);
            // Overlaps each frame by 0.02, from 0.4 to 0.6, to leave no gap.
            s.rectangle(0.4, 0.42, 0.2, 0.08);
            s.area(kBlue);
            break;
        case Motif::AlarmClock:
            s.polygon({{0.2, 0.8}, {0.3, 0.84}, {0.16, 1.0}, {0.08, 0.96}});
            s.area(kGrey);
            s.polygon({{0.8, 0.8}, {0.7, 0.84}, {0.84, 1.0}, {0.92, 0.96}});
            s.area(kGrey);
            s.circle(0.2, 0.2, 0.14);
            s.area(kRed);
            s.circle(0.8, 0.2, 0.14);
            s.area(kRed);
            // Drawn over the feet and bells so they seem to come from behind. The white face
            // inside it leaves a red ring 0.38 - 0.28 = 0.1 wide.
            s.circle(0.5, 0.56, 0.38);
            s.area(kRed);
            s.circle(0.5, 0.56, 0.28);
            s.area(kWhite);
            // Both hands are one stroke bent at the clock's centre, (0.5, 0.56).
            s.moveTo(0.5, 0.36);
            s.lineTo(0.5, 0.56);
            s.lineTo(0.64, 0.64);
            s.lines();
            break;
        case Motif::DeskLamp:
            s.rounded(0.1, 0.88, 0.5, 0.12, 0.04);
            s.area(kGreen);
            // At -1.2 this arm rises steeply to the right from the base. The next one, at 0.7,
            // falls to the right and ends near (0.65, 0.42), by the shade's left edge.
            bar(s, 0.42, 0.66, 0.46, 0.08, -1.2);
            s.area(kGreen);
            bar(s, 0.48, 0.28, 0.44, 0.08, 0.7);
            s.area(kGreen);
            s.polygon({{0.62, 0.1}, {0.8, 0.02}, {1.0, 0.42}, {0.68, 0.5}});
            s.area(kGreen);
            break;
        default:
            break;
    }
}

void workshop(Sketch& s, Motif motif) {
    switch (motif) {
        case Motif::Saw:
            s.moveTo(0.3, 0.3);
            s.lineTo(1.0, 0.46);
            s.lineTo(1.0, 0.58);
            // Cuts seven teeth from right to left along an edge that drops slightly. The first has
            // its point at (0.95, 0.653) and its notch at (0.9, 0.586); the last notch lands at u
            // 0.3, level with the blade's left end.
            for (int i = 0; i < 7; ++i) {
                const double u = 1.0 - (i + 0.5) * 0.1, v = 0.58 + (i + 0.5) * 0.006;
                s.lineTo(u, v + 0.07);
                s.lineTo(u - 0.05, v + 0.003);
            }
            s.lineTo(0.3, 0.66);
            s.close();
            s.area(kSilver);
            // Reaches u 0.34, over the blade's end at 0.3, so it must follow the blade.
            s.rounded(0.02, 0.22, 0.32, 0.52, 0.1);
            s.area(kBrown);
            s.rounded(0.1, 0.34, 0.14, 0.26, 0.05);
            s.area(kWhite);
            break;
        case Motif::Brush:
            s.rounded(0.44, 0.0, 0.12, 0.56, 0.05);
            s.area(kRed);
            s.rectangle(0.4, 0.54, 0.2, 0.14);
            s.area(kSilver);
            // The bristles start at 0.54 + 0.14 = 0.68, the collar's lower edge, and their two
            // sides meet in a point at the bottom.
            s.moveTo(0.4, 0.68);
            s.curveTo(0.36, 0.84, 0.46, 0.92, 0.5, 1.0);
            s.curveTo(0.54, 0.92, 0.64, 0.84, 0.6, 0.68);
            s.close();
            s.area(kBlue);
            break;
        case Motif::Microphone:
            s.polygon({{0.3, 1.0}, {0.7, 1.0}, {0.56, 0.9}, {0.44, 0.9}});
            s.area(kGrey);
            s.rectangle(0.46, 0.52, 0.08, 0.4);
            s.area(kGrey);
            s.rounded(0.4, 0.42, 0.2, 0.14, 0.04);
            s.area(kGrey);
            // The head ends at 0.24 + 0.22 = 0.46 and covers the top of the collar, which starts
            // at 0.42.
            s.circle(0.5, 0.24, 0.22);
            s.area(kSilver);
            s.moveTo(0.3, 0.18);
            s.lineTo(0.7, 0.18);
            s.moveTo(0.28, 0.3);
            s.lineTo(0.72, 0.3);
            s.lines();
            break;
        case Motif::Trumpet:
            s.polygon({{0.66, 0.5}, {1.0, 0.26}, {1.0, 0.9}, {0.66, 0.66}});
            s.area(kYellow);
            s.rectangle(0.04, 0.52, 0.64, 0.12);
            s.area(kYellow);
            s.rectangle(0.0, 0.48, 0.06, 0.2);
            s.area(kYellow);
            // Three valves 0.14 apart. The cap starts 0.02 further left and is 0.04 wider than its
            // stem, which centres it; the stem runs from 0.3 to 0.52, the top of the tube.
            for (int i = 0; i < 3; ++i) {
                s.rectangle(0.24 + i * 0.14, 0.3, 0.08, 0.22);
                s.area(kYellow);
                s.rectangle(0.22 + i * 0.14, 0.24, 0.12, 0.06);
                s.area(kYellow);
            }
            s.rounded(0.16, 0.64, 0.5, 0.16, 0.06);
            s.area(kYellow);
            break;
        case Motif::Magnet:
            s.moveTo(0.9, 0.06);
            s.lineTo(0.9, 0.56);
            // From 0 to kPi the arc passes below its centre. The inner curve's lowest point is (2
            // * 0.56 + 6 * 0.8) / 8 = 0.74 against 0.96 outside, so the bend is 0.22 thick, the
            // same as the legs.
            s.arc(0.5, 0.56, 0.4, 0, kPi);
            s.lineTo(0.1, 0.06);
            s.lineTo(0.32, 0.06);
            s.lineTo(0.32, 0.56);
            s.curveTo(0.32, 0.8, 0.68, 0.8, 0.68, 0.56);
            s.lineTo(0.68, 0.06);
            s.close();
            s.area(kRed);
            // The tips repaint the leg ends and must keep the legs' width, 0.32 - 0.1 = 0.22.
            s.rectangle(0.1, 0.06, 0.22, 0.16);
            s.area(kSilver);
            s.rectangle(0.68, 0.06, 0.22, 0.16);
            s.area(kSilver);
            break;
        case Motif::Microscope:
            s.rectangle(0.12, 0.88, 0.76, 0.12);
            s.area(kGrey);
            s.polygon({{0.56, 0.88}, {0.74, 0.88}, {0.74, 0.36}, {0.6, 0.26}, {0.54, 0.36}, {0.6, 0.44}});
            s.area(kGrey);
            s.rectangle(0.18, 0.6, 0.44, 0.07);
            s.area(kGrey);
            // The tube falls to the right, from about (0.32, 0.04) to (0.52, 0.56), and so stops
            // above the stage at 0.6. The eyepiece drawn next covers its upper end.
            bar(s, 0.42, 0.3, 0.56, 0.16, 1.2);
            s.area(kWhite);
            s.rectangle(0.22, 0.0, 0.2, 0.08);
            s.area(kGrey);
            break;
        case Motif::Toolbox:
            // Traced as an outline with an inner edge 0.1 inside, so the grip has a real opening.
            // Its feet at 0.36 vanish behind the box, which starts at 0.34.
            s.moveTo(0.28, 0.36);
            s.lineTo(0.28, 0.12);
            s.lineTo(0.72, 0.12);
            s.lineTo(0.72, 0.36);
            s.lineTo(0.62, 0.36);
            s.lineTo(0.62, 0.22);
            s.lineTo(0.38, 0.22);
            s.lineTo(0.38, 0.36);
            s.close();
            s.area(kGrey);
            s.rectangle(0.04, 0.34, 0.92, 0.66);
            s.area(kRed);
            s.rectangle(0.04, 0.5, 0.92, 0.08);
            s.area(kGrey);
            // Taller than the grey band, 0.46 to 0.62 against 0.5 to 0.58, so it stands out on
            // both sides and must be drawn after it.
            s.rectangle(0.42, 0.46, 0.16, 0.16);
            s.area(kYellow);
            break;
        case Motif::OilCan:
            s.polygon({{0.62, 0.42}, {0.98, 0.1}, {1.0, 0.16}, {0.68, 0.54}});
            s.area(kGrey);
            s.moveTo(0.06, 0.46);
            s.curveTo(0.0, 0.2, 0.34, 0.2, 0.3, 0.46);
            s.lineTo(0.22, 0.46);
            s.curveTo(0.24, 0.3, 0.1, 0.3, 0.14, 0.46);
            s.close();
            s.area(kGrey);
            // Covers the feet of the handle and the root of the spout, and therefore follows both.
            s.polygon({{0.04, 1.0}, {0.04, 0.46}, {0.3, 0.32}, {0.7, 0.46}, {0.7, 1.0}});
            s.area(kRed);
            // The drop ends at its own starting point, which gives the sharp top without a close.
            s.moveTo(0.96, 0.3);
            s.curveTo(0.9, 0.42, 0.94, 0.5, 0.98, 0.5);
            s.curveTo(1.02, 0.5, 1.02, 0.42, 0.96, 0.3);
            s.area(kYellow);
            break;
        case Motif::FilmStrip:
            bar(s, 0.5, 0.56, 1.0, 0.46, -0.35);
            s.area(kGrey);
            for (int i = 0; i < 3; ++i) {
                // t is a distance along the strip's own axis: -0.3, 0 and 0.3. Turning it by the
                // strip's angle keeps the frames centred, the last at about (0.78, 0.46), with
                // gaps of 0.3 - 0.22 = 0.08. The angle must match the strip's in all places.
                const double t = (i - 1) * 0.3;
                bar(s, 0.5 + t * std::cos(-0.35), 0.56 + t * std::sin(-0.35), 0.22, 0.24, -0.35);
                s.area(kSky);
            }
            break;
        case Motif::Robot:
            s.rectangle(0.47, 0.02, 0.06, 0.12);
            s.area(kGrey);
            s.circle(0.5, 0.04, 0.05);
            s.area(kRed);
            s.rounded(0.26, 0.12, 0.48, 0.3, 0.04);
            s.area(kSilver);
            s.rectangle(0.36, 0.2, 0.1, 0.1);
            s.area(kSky);
            s.rectangle(0.54, 0.2, 0.1, 0.1);
            s.area(kSky);
            s.rectangle(0.04, 0.5, 0.14, 0.3);
            s.area(kSilver);
            s.rectangle(0.82, 0.5, 0.14, 0.3);
            s.area(kSilver);
            // Drawn after the arms, overlapping each by 0.02; the legs start at its lower edge,
            // 0.46 + 0.4 = 0.86.
            s.rectangle(0.16, 0.46, 0.68, 0.4);
            s.area(kSilver);
            s.rectangle(0.26, 0.86, 0.14, 0.14);
            s.area(kGrey);
            s.rectangle(0.6, 0.86, 0.14, 0.14);
            s.area(kGrey);
            s.circle(0.5, 0.64, 0.09);
            s.area(kYellow);
            break;
        case Motif::Battery:
            s.rectangle(0.38, 0.02, 0.24, 0.1);
            s.area(kGrey);
            // Its top at 0.1 covers the foot of the terminal, which ends at 0.12.
            s.rounded(0.2, 0.1, 0.6, 0.9, 0.06);
            s.area(kGreen);
            s.polygon({{0.56, 0.22}, {0.34, 0.58}, {0.5, 0.58}, {0.42, 0.9}, {0.68, 0.5}, {0.52, 0.5}});
            s.area(kYellow);
            break;
        case Motif::Bolt:
            // Flat at the bottom, at v 0.2 + 0.2 * 0.866 = 0.373, so the shaft starting at 0.36
            // overlaps it without a gap.
            regular(s, 0.5, 0.2, 0.2, 6, 0);
            s.area(kSilver);
            s.rectangle(0.42, 0.36, 0.16, 0.64);
            s.area(kSilver);
            for (int i = 0; i < 4; ++i) {
                // Threads are 0.14 apart and longer than the shaft is wide, so they stick out on
                // both sides; the small tilt makes them look wound.
                bar(s, 0.5, 0.46 + i * 0.14, 0.28, 0.05, -0.25);
                s.area(kSilver);
            }
            // Turned by 30 degrees so its corners point at the middles of the outer hexagon's
            // sides.
            regular(s, 0.5, 0.2, 0.08, 6, kPi / 6);
            s.area(kGrey);
            break;
        case Motif::Bridge:
            s.rectangle(0.0, 0.34, 1.0, 0.06);
            s.area(kRed);
            for (int i = 0; i < 5; ++i) {
                // Posts stand at u 0.04 to 0.92 in steps of 0.22 and fill the space between the
                // rail's underside at 0.4 and the deck at 0.5.
                s.rectangle(0.04 + i * 0.22, 0.4, 0.05, 0.1);
                s.area(kRed);
            }
            s.moveTo(0.0, 0.5);
            s.lineTo(1.0, 0.5);
            s.lineTo(1.0, 1.0);
            s.lineTo(0.84, 1.0);
            // The arch is cut out by the outline itself, with nothing painted over it. Its crown
            // is at (2 * 1.0 + 6 * 0.62) / 8 = 0.715, leaving about 0.215 of wall under the deck.
            s.curveTo(0.84, 0.62, 0.16, 0.62, 0.16, 1.0);
            s.lineTo(0.0, 1.0);
            s.close();
            s.area(kBrown);
            break;
        default:
            break;
    }
}

}  // namespace

// The order of the calls makes no difference while each motif has its case in one group only; a
// second case elsewhere would draw over the first. A motif without a case leaves the sketch as it
// was.
void drawJobMotif(Sketch& s, Motif motif) {
    medical(s, motif);
    kitchen(s, motif);
    farmAndGarden(s, motif);
    skyAndSea(s, motif);
    townAndSchool(s, motif);
    workshop(s, motif);
}

}  // namespace brindle::content
