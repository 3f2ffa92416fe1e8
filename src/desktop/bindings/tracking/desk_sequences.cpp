#include "desktop/bindings/tracking/desk_sequences.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace brindle::tracking {
namespace {

using vision::TargetKey;

constexpr double kSlotSeconds = 4.5;
constexpr double kFramesPerSecond = 30.0;
constexpr double kParkedMetres = 3.0;  // beyond the desk's edge, far out of view
constexpr double kColouredJourneySeconds = 13.5;
constexpr double kShowcaseVisitSeconds = 7.0;

const std::array<std::pair<DeskSequence, const char*>, 9> kNames{
    {{DeskSequence::Tour, "tour"},
     {DeskSequence::HeldCard, "held-card"},
     {DeskSequence::HeldHand, "held-hand"},
     {DeskSequence::TopTour, "top-tour"},
     {DeskSequence::Card, "card"},
     {DeskSequence::Hand, "hand"},
     {DeskSequence::Page, "page"},
     {DeskSequence::ColouredPage, "coloured-page"},
     {DeskSequence::Showcase, "showcase"}}};

enum class View { Held, TopDown };

// Where a held camera's target rests: near the table's front edge, on the child's side, so the
// whole table lies in front of the tilted camera.
const cv::Point2d kHeldSpot{0.0, 0.3};

double hoverDistance(const vision::PrintedTarget& target) {
    return 2.6 * target.heightMetres();
}

// A held camera's resting distance: a card fills about a third of the view, a page most of it;
// approach and retreat stay within 20 to 50 cm.
double heldDistance(const vision::PrintedTarget& target) {
    return std::clamp(3.2 * target.heightMetres(), 0.22, 0.41);
}

// Far enough to the side to be out of view at that camera distance, tilt included.
double offstage(const vision::PrintedTarget& target, View view) {
    return view == View::Held ? 1.5 * 1.2 * heldDistance(target) + target.widthMetres
                              : 0.8 * hoverDistance(target) + target.widthMetres;
}

vision::CameraKey cameraKey(double time, double distance) {
    return {time, {0.0, 0.0}, distance, 10.0, 30.0, 0.0};
}

// How a held camera stands: tilted from the table's normal towards the picture's bottom edge
// (the side a child reads the card from), turned `sideDegrees` around the card, the picture
// upright in the view.
struct HeldPose {
    double distance = 0.3;
    double tiltDegrees = 45.0;
    double sideDegrees = 0.0;
};

// A slow tremor of the holding hand: a few millimetres and about a degree, a mix of slow waves
// with phases that differ from slot to slot.
vision::CameraKey heldKey(double time, const HeldPose& pose, int phase) {
    const double p = 0.7 * phase;
    const auto wave = [time, p](double hertz, double shift) {
        return std::sin(2.0 * CV_PI * hertz * time + p + shift);
    };
    const cv::Point2d shake(0.0015 * wave(0.9, 0.0) + 0.0008 * wave(2.3, 1.0),
                            0.0015 * wave(0.7, 2.0) + 0.0008 * wave(1.9, 3.0));
    return {time,
            kHeldSpot + shake,
            pose.distance * (1.0 + 0.01 * wave(0.5, 4.0)),
            pose.tiltDegrees + 0.8 * wave(0.6, 5.0),
            180.0 + pose.sideDegrees,
            180.0 + 1.0 * wave(0.45, 6.0)};
}

// Camera keys, one per frame, from `from` to `to` seconds, the distance following `distance`.
template <class Distance>
void addHeldKeys(vision::CameraPath& camera, double from, double to, HeldPose pose, int phase,
                 Distance distance) {
    for (double t = from; t < to - 1e-9; t += 1.0 / kFramesPerSecond) {
        pose.distance = distance(t);
        camera.keys.push_back(heldKey(t, pose, phase));
    }
}

// A smooth step from a to b as u goes from 0 to 1.
double ease(double a, double b, double u) {
    u = std::clamp(u, 0.0, 1.0);
    return a + (b - a) * u * u * (3.0 - 2.0 * u);
}

// One slot of a tour: the target slides in, rests and slides out; it waits parked before and
// after. A top-down camera takes the slot's distance for the whole slot; a held one draws closer
// while the target rests and back before it leaves.
void addSlot(vision::VirtualDeskConfig& desk, const vision::PrintedTarget& target, int slot, View view) {
    const double start = kSlotSeconds * slot;
    const double side = offstage(target, view);
    const double yaw = (slot % 3 - 1) * 6.0;
    const cv::Point2d spot = view == View::Held ? kHeldSpot : cv::Point2d(0.0, 0.0);
    const cv::Point2d across(1.0, 0.0);
    // Moved by a hand: it gathers speed from rest and slows down to rest again (a smooth step over
    // each leg), never jumping to full speed from one frame to the next.
    vision::TargetPath path;
    path.easing = vision::Easing::Smooth;
    if (slot > 0) path.keys.push_back({0.0, spot - kParkedMetres * across, yaw, 0.0, 0.0});
    path.keys.push_back({start + 0.5, spot - side * across, yaw, 0.0, 0.0});
    path.keys.push_back({start + 1.5, spot, yaw, 0.0, 0.0});
    path.keys.push_back({start + 3.5, spot, yaw, 0.0, 0.0});
    path.keys.push_back({start + 4.5, spot + side * across, yaw, 0.0, 0.0});
    path.keys.push_back({start + 4.51, spot + kParkedMetres * across, yaw, 0.0, 0.0});
    desk.targets.push_back(target);
    desk.targetPaths.push_back(std::move(path));
    if (view == View::TopDown) {
        // The camera keeps this slot's height until the target is parked: rising for a larger
        // picture with the target still beside the view would show it for a frame.
        desk.camera.keys.push_back(cameraKey(start + 0.02, hoverDistance(target)));
        desk.camera.keys.push_back(cameraKey(start + kSlotSeconds + 0.01, hoverDistance(target)));
        return;
    }
    const double rest = heldDistance(target);
    const HeldPose pose{rest, 33.0 + 9.0 * (slot % 3), 8.0 * (slot % 5 - 2)};
    addHeldKeys(desk.camera, start, start + kSlotSeconds, pose, slot, [start, rest](double t) {
        const double u = t - start;
        if (u < 1.5) return 1.2 * rest;
        if (u < 2.5) return ease(1.2 * rest, 0.85 * rest, u - 1.5);
        return ease(0.85 * rest, 1.15 * rest, u - 2.5);
    });
}

vision::VirtualDeskConfig tourOf(const std::vector<const vision::PrintedTarget*>& targets, cv::Size frameSize,
                                 View view) {
    vision::VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    desk.seed = 11;
    for (std::size_t i = 0; i < targets.size(); ++i) addSlot(desk, *targets[i], static_cast<int>(i), view);
    desk.frameCount =
        static_cast<int>((kSlotSeconds * static_cast<double>(targets.size()) + 0.5) * kFramesPerSecond);
    return desk;
}

vision::VirtualDeskConfig handOver(const vision::PrintedTarget& card, cv::Size frameSize, View view) {
    vision::VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    desk.seed = 12;
    desk.frameCount = static_cast<int>(3.0 * kFramesPerSecond);
    desk.targets = {card};
    desk.targetPaths.emplace_back();
    // Pushed away by hand from rest, over 0.9 s: at the middle of the push it moves as fast as a
    // push that jumped to one speed and kept it for 0.6 s.
    desk.targetPaths[0].easing = vision::Easing::Smooth;
    const cv::Point2d spot = view == View::Held ? kHeldSpot : cv::Point2d(0.0, 0.0);
    desk.targetPaths[0].keys = {{0.0, spot, -6.0, 0.0, 0.0},
                                {2.0, spot, -6.0, 0.0, 0.0},
                                {2.9, spot + cv::Point2d(offstage(card, view), 0.0), -6.0, 0.0, 0.0}};
    // Closer than a tour slot: the card fills more of the frame, as a child holds the phone over it.
    if (view == View::TopDown) {
        desk.camera.keys = {cameraKey(0.0, 0.75 * hoverDistance(card))};
    } else {
        const double distance = 0.9 * heldDistance(card);
        addHeldKeys(desk.camera, 0.0, 3.0, {distance, 40.0, 0.0}, 1, [distance](double) { return distance; });
    }
    vision::HandPath hand;  // over the middle of the view, big enough to hide the card whole
    hand.keys = {{1.0, {0.5, 0.55}, 0.0, 0.0},
                 {1.01, {0.5, 0.55}, 0.75, 0.0},
                 {1.2, {0.5, 0.55}, 0.75, 0.0},
                 {1.21, {0.5, 0.55}, 0.0, 0.0}};
    desk.hands = {hand};
    return desk;
}

// The colouring journey: the coloured page slides in and rests long enough for a capture (which
// maps the live picture for 5.5 s), then turns and shifts within the view so a watcher sees the
// colouring stay on the model, then slides out.
vision::VirtualDeskConfig colouredPageJourney(const vision::PrintedTarget& page, cv::Size frameSize) {
    vision::VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    desk.seed = 13;
    const double side = offstage(page, View::TopDown);
    const double shift = 0.15 * page.widthMetres;
    desk.frameCount = static_cast<int>(kColouredJourneySeconds * kFramesPerSecond);
    desk.targets = {page};
    desk.targetPaths.emplace_back();
    desk.targetPaths[0].keys = {
        {0.5, {-side, 0.0}, 0.0, 0.0, 0.0},     {1.5, {0.0, 0.0}, 0.0, 0.0, 0.0},
        {9.0, {0.0, 0.0}, 0.0, 0.0, 0.0},       {10.5, {shift, shift}, 20.0, 0.0, 0.0},
        {12.0, {-shift, 0.0}, -15.0, 0.0, 0.0}, {13.0, {side, 0.0}, -15.0, 0.0, 0.0}};
    desk.camera.keys = {cameraKey(0.0, hoverDistance(page))};
    return desk;
}

// The showcase card under a hovering camera: it slides in, rests from 1.5 s to 5 s (time to step
// through its carousel and back) and slides out by 6 s.
vision::VirtualDeskConfig showcaseVisit(const vision::PrintedTarget& card, cv::Size frameSize) {
    vision::VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    desk.seed = 14;
    const double side = offstage(card, View::TopDown);
    desk.frameCount = static_cast<int>(kShowcaseVisitSeconds * kFramesPerSecond);
    desk.targets = {card};
    desk.targetPaths.emplace_back();
    desk.targetPaths[0].keys = {{0.5, {-side, 0.0}, 4.0, 0.0, 0.0},
                                {1.5, {0.0, 0.0}, 4.0, 0.0, 0.0},
                                {5.0, {0.0, 0.0}, 4.0, 0.0, 0.0},
                                {6.0, {side, 0.0}, 4.0, 0.0, 0.0}};
    desk.camera.keys = {cameraKey(0.0, hoverDistance(card))};
    return desk;
}

}  // namespace

bool deskSequenceFromName(std::string_view name, DeskSequence& sequence) {
    for (const auto& [value, text] : kNames)
        if (name == text) {
            sequence = value;
            return true;
        }
    return false;
}

std::string deskSequenceNames() {
    std::string names;
    for (const auto& [value, text] : kNames) names += (names.empty() ? "" : ", ") + std::string(text);
    return names;
}

PictureSelection deskSequencePictures(DeskSequence sequence) {
    switch (sequence) {
        case DeskSequence::Tour:
        case DeskSequence::TopTour:
            return {.colouredPages = 0, .showcase = 0};
        case DeskSequence::Card:
        case DeskSequence::Hand:
        case DeskSequence::HeldCard:
        case DeskSequence::HeldHand:
            return {.cards = 1, .pages = 0, .colouredPages = 0, .showcase = 0};
        case DeskSequence::Page:
            return {.cards = 0, .pages = 1, .colouredPages = 0, .showcase = 0};
        case DeskSequence::ColouredPage:
            return {.cards = 0, .pages = 0, .colouredPages = 1, .showcase = 0};
        case DeskSequence::Showcase:
            return {.cards = 0, .pages = 0, .colouredPages = 0, .showcase = 1};
    }
    return {};
}

Result<vision::VirtualDeskConfig> makeDeskSequence(DeskSequence sequence, const ContentTargets& content,
                                                   cv::Size frameSize) {
    const auto firstOf = [](const std::vector<vision::PrintedTarget>& list,
                            const char* what) -> Result<const vision::PrintedTarget*> {
        if (list.empty()) return Error{std::string("the content has no ") + what};
        return &list.front();
    };
    const auto wholeTour = [&content, frameSize](View view) {
        std::vector<const vision::PrintedTarget*> all;
        for (const auto& t : content.cards) all.push_back(&t);
        for (const auto& t : content.pages) all.push_back(&t);
        return tourOf(all, frameSize, view);
    };
    switch (sequence) {
        case DeskSequence::Tour:
            return wholeTour(View::Held);
        case DeskSequence::TopTour:
            return wholeTour(View::TopDown);
        case DeskSequence::Card:
        case DeskSequence::Hand:
        case DeskSequence::HeldCard:
        case DeskSequence::HeldHand: {
            auto card = firstOf(content.cards, "card");
            if (!card) return card.error();
            const View view = sequence == DeskSequence::HeldCard || sequence == DeskSequence::HeldHand
                                  ? View::Held
                                  : View::TopDown;
            const bool alone = sequence == DeskSequence::Card || sequence == DeskSequence::HeldCard;
            return alone ? tourOf({card.value()}, frameSize, view) : handOver(*card.value(), frameSize, view);
        }
        case DeskSequence::Page: {
            auto page = firstOf(content.pages, "colouring page");
            if (!page) return page.error();
            return tourOf({page.value()}, frameSize, View::TopDown);
        }
        case DeskSequence::ColouredPage: {
            auto page = firstOf(content.colouredPages, "coloured page");
            if (!page) return page.error();
            return colouredPageJourney(*page.value(), frameSize);
        }
        case DeskSequence::Showcase: {
            auto card = firstOf(content.showcase, "showcase card");
            if (!card) return card.error();
            return showcaseVisit(*card.value(), frameSize);
        }
    }
    return Error{"unknown virtual-desk sequence"};
}

Status<> LoopingDesk::open() {
    next_ = 0;
    if (desk_.config().frameCount <= 0) return Error{"virtual desk sequence has no frames"};
    return desk_.open();
}

bool LoopingDesk::nextFrame(vision::CameraFrame& frame) {
    const std::int64_t length = desk_.config().frameCount;
    desk_.renderFrame(next_ % length, frame);
    frame.index = next_;
    frame.timestampSeconds = static_cast<double>(next_) / desk_.config().framesPerSecond;
    ++next_;
    return true;
}

}  // namespace brindle::tracking
