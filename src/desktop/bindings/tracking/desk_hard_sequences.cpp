/*
 * Scripts short virtual-desk scenes that are hard for a card tracker: glare, a sudden exit, a
 * covering hand, twin cards, defocus and a rolling shutter. The content's first card goes to one
 * builder, which takes a basic desk with that card lying still and adds camera keys and the
 * scene's own difficulty. Each scene has a fixed seed of its own, so asking for it again with the
 * same card gives the same configuration.
 */
#include "desktop/bindings/tracking/desk_hard_sequences.hpp"

#include <utility>

namespace brindle::tracking {
namespace {

using vision::CameraKey;
using vision::VirtualDeskConfig;

constexpr double kFramesPerSecond = 30.0;

VirtualDeskConfig deskWith(const vision::PrintedTarget& card, cv::Size frameSize, double seconds,
                           std::uint64_t seed) {
    VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    // The cast drops any part of a frame: 5.0 seconds make 150 frames.
    desk.frameCount = static_cast<int>(seconds * kFramesPerSecond);
    desk.seed = seed;
    desk.targets = {card};
    // Paths go with targets by index, so there must be one for each. The single key gives the card
    // no second pose to move to.
    desk.targetPaths.emplace_back();
    desk.targetPaths[0].keys = {{0.0, {0.0, 0.0}, 5.0, 0.0, 0.0}};
    return desk;
}

// Fixes the last three values of the key, so the scenes' camera keys differ only in time, look-at
// point and distance.
CameraKey over(double time, cv::Point2d lookAt, double distance) {
    return {time, lookAt, distance, 15.0, 30.0, 0.0};
}

VirtualDeskConfig glarePan(const vision::PrintedTarget& card) {
    VirtualDeskConfig desk = deskWith(card, {640, 480}, 5.0, 31);
    // The glare sits where the card is at first; the pan then slides the card out from under it.
    desk.camera.keys = {over(0.0, {0.0, 0.0}, 0.22), over(1.5, {0.0, 0.0}, 0.22),
                        over(3.0, {-0.05, 0.0}, 0.22)};
    // Keys 0.01 s apart are closer than two frames at 30 per second, so the glare switches on and
    // off instead of fading. It comes on at 1.0 s, half a second before the pan starts, and
    // outlasts the pan by another half second.
    desk.glare.keys = {{0.0, {0.5, 0.5}, 0.0, 0.0},
                       {0.99, {0.5, 0.5}, 0.0, 0.0},
                       {1.0, {0.5, 0.5}, 0.3, 300.0},
                       {3.5, {0.5, 0.5}, 0.3, 300.0},
                       {3.51, {0.5, 0.5}, 0.0, 0.0}};
    return desk;
}

VirtualDeskConfig quickExit(const vision::PrintedTarget& card) {
    // The camera script ends at 1.83 s, which leaves about 35 of the 90 frames after the exit.
    VirtualDeskConfig desk = deskWith(card, {640, 480}, 3.0, 32);
    // 30 cm in a third of a second: the card is out of view within about four frames.
    desk.camera.keys = {over(0.0, {0.0, 0.0}, 0.22), over(1.5, {0.0, 0.0}, 0.22),
                        over(1.83, {-0.3, 0.0}, 0.22)};
    return desk;
}

VirtualDeskConfig handCover(const vision::PrintedTarget& card) {
    VirtualDeskConfig desk = deskWith(card, {640, 480}, 4.0, 33);
    desk.camera.keys = {over(0.0, {0.0, 0.0}, 0.22), over(4.0, {0.03, 0.01}, 0.22)};
    vision::HandPath hand;  // over the middle of the view, big enough to hide the card whole
    // The hand appears and vanishes within 0.01 s and covers the card for 1.2 s, about 36 frames.
    // The camera drifts meanwhile, so the card comes back at a slightly different place, with some
    // 1.8 s left to find it.
    hand.keys = {{1.0, {0.5, 0.55}, 0.0, 0.0},
                 {1.01, {0.5, 0.55}, 0.8, 0.0},
                 {2.2, {0.55, 0.55}, 0.8, 0.0},
                 {2.21, {0.55, 0.55}, 0.0, 0.0}};
    desk.hands = {hand};
    return desk;
}

// Two copies 1.27 card widths apart, centre to centre: a gap of about a quarter card between them.
VirtualDeskConfig twinCards(const vision::PrintedTarget& card, bool moving) {
    VirtualDeskConfig desk = deskWith(card, {640, 480}, 6.0, moving ? 35 : 34);
    // For a card 0.1 m wide the centres lie at -0.0635 and 0.0635 m, which leaves 0.027 m between
    // the edges.
    const double half = 0.635 * card.widthMetres;
    desk.targets = {card, card};
    // Grows along with the targets above; the base desk came with one path, and both are set
    // below.
    desk.targetPaths.resize(2);
    desk.targetPaths[0].keys = {{0.0, {-half, 0.0}, 4.0, 0.0, 0.0}};
    desk.targetPaths[1].keys = {{0.0, {half, 0.0}, 6.0, 0.0, 0.0}};
    if (moving) {
        desk.camera.easing = vision::Easing::Smooth;
        // Thirteen keys span the 6 s. Sideways the look-at point alternates, while the other
        // coordinate steps through 0, 0.01 and 0.02, so the pattern repeats only after six keys.
        // Key 4, at 2.0 s, looks at (-0.05, 0.01).
        for (int k = 0; k <= 12; ++k)
            desk.camera.keys.push_back(over(0.5 * k, {k % 2 == 0 ? -0.05 : 0.05, 0.01 * (k % 3)}, 0.26));
        // The moving version ends here and has no hand; the camera's swing is its difficulty.
        return desk;
    }
    desk.camera.keys = {over(0.0, {-0.015, 0.0}, 0.26), over(6.0, {0.015, 0.005}, 0.26)};
    vision::HandPath hand;  // sweeps over the left copy, then the right one
    hand.keys = {{2.0, {0.1, 0.55}, 0.0, 0.0},
                 {2.01, {0.1, 0.55}, 0.45, 0.0},
                 {3.5, {0.9, 0.55}, 0.45, 0.0},
                 {3.51, {0.9, 0.55}, 0.0, 0.0}};
    desk.hands = {hand};
    return desk;
}

VirtualDeskConfig defocusHd(const vision::PrintedTarget& card) {
    VirtualDeskConfig desk = deskWith(card, {1280, 720}, 4.0, 36);
    desk.camera.easing = vision::Easing::Smooth;
    // Nine keys, from 0 to 4.0 s, keep the camera moving to the end of the scene.
    for (int k = 0; k <= 8; ++k)
        desk.camera.keys.push_back(over(0.5 * k, {k % 2 == 0 ? -0.03 : 0.03, 0.005 * (k % 3)}, 0.25));
    desk.sensor.defocusPixels = 7.0;
    return desk;
}

VirtualDeskConfig rollingPan(const vision::PrintedTarget& card) {
    VirtualDeskConfig desk = deskWith(card, {640, 480}, 5.0, 37);
    // Bright light, so a short exposure: the shutter's shear, not the blur, is what moves the corners.
    desk.camera.easing = vision::Easing::Smooth;
    for (int k = 0; k <= 12; ++k)
        desk.camera.keys.push_back(over(0.4 * k, {k % 2 == 0 ? -0.07 : 0.07, 0.01 * (k % 3)}, 0.22));
    // The exposure is about 8 ms against 33 ms for the shutter. Swinging 0.14 m in 0.4 s, the
    // camera averages 0.35 m/s, so it travels about 12 mm during the shutter time but only 3 mm
    // during the exposure.
    desk.sensor.exposureSeconds = 1.0 / 120.0;
    desk.sensor.rollingShutterSeconds = 0.033;
    return desk;
}

}  // namespace

const std::vector<NamedHardSequence>& hardSequences() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. A new sequence needs an entry here and a case in makeHardSequence.
    static const std::vector<NamedHardSequence> all{
        {HardSequence::GlarePan, "glare-pan"},
        {HardSequence::QuickExit, "quick-exit"},
        {HardSequence::HandCover, "hand-cover"},
        {HardSequence::TwinCards, "twin-cards"},
        {HardSequence::TwinCardsMoving, "twin-cards-moving"},
        {HardSequence::DefocusHd, "defocus-hd"},
        {HardSequence::RollingPan, "rolling-pan"},
    };
    return all;
}

Result<vision::VirtualDeskConfig> makeHardSequence(HardSequence sequence, const ContentTargets& content) {
    // Has to come before front(), which is undefined on an empty vector.
    if (content.cards.empty()) return Error{"the content has no card"};
    const vision::PrintedTarget& card = content.cards.front();
    switch (sequence) {
        case HardSequence::GlarePan:
            return glarePan(card);
        case HardSequence::QuickExit:
            return quickExit(card);
        case HardSequence::HandCover:
            return handCover(card);
        case HardSequence::TwinCards:
            return twinCards(card, false);
        case HardSequence::TwinCardsMoving:
            return twinCards(card, true);
        case HardSequence::DefocusHd:
            return defocusHd(card);
        case HardSequence::RollingPan:
            return rollingPan(card);
    }
    // Reached only by a value outside the enumeration, such as one cast from a number.
    return Error{"unknown hard virtual-desk sequence"};
}

}  // namespace brindle::tracking
