#include "desktop/bindings/tracking/desk_sequences.hpp"

#include <array>
#include <utility>

namespace brindle::tracking {
namespace {

using vision::TargetKey;

constexpr double kSlotSeconds = 4.5;
constexpr double kFramesPerSecond = 30.0;
constexpr double kParkedMetres = 3.0;  // beyond the desk's edge, far out of view
constexpr double kColouredJourneySeconds = 13.5;

const std::array<std::pair<DeskSequence, const char*>, 5> kNames{
    {{DeskSequence::Tour, "tour"},
     {DeskSequence::Card, "card"},
     {DeskSequence::Hand, "hand"},
     {DeskSequence::Page, "page"},
     {DeskSequence::ColouredPage, "coloured-page"}}};

double hoverDistance(const vision::PrintedTarget& target) {
    return 2.6 * target.heightMetres();
}

// Far enough to the side to be out of view at that camera distance, tilt included.
double offstage(const vision::PrintedTarget& target) {
    return 0.8 * hoverDistance(target) + target.widthMetres;
}

vision::CameraKey cameraKey(double time, double distance) {
    return {time, {0.0, 0.0}, distance, 10.0, 30.0, 0.0};
}

// One slot of the tour: the target slides in, rests and slides out; it waits parked before and
// after. The camera takes the slot's distance for the whole slot.
void addSlot(vision::VirtualDeskConfig& desk, const vision::PrintedTarget& target, int slot) {
    const double start = kSlotSeconds * slot;
    const double side = offstage(target);
    const double yaw = (slot % 3 - 1) * 6.0;
    vision::TargetPath path;
    if (slot > 0) path.keys.push_back({0.0, {-kParkedMetres, 0.0}, yaw, 0.0, 0.0});
    path.keys.push_back({start + 0.5, {-side, 0.0}, yaw, 0.0, 0.0});
    path.keys.push_back({start + 1.5, {0.0, 0.0}, yaw, 0.0, 0.0});
    path.keys.push_back({start + 3.5, {0.0, 0.0}, yaw, 0.0, 0.0});
    path.keys.push_back({start + 4.5, {side, 0.0}, yaw, 0.0, 0.0});
    path.keys.push_back({start + 4.51, {kParkedMetres, 0.0}, yaw, 0.0, 0.0});
    desk.targets.push_back(target);
    desk.targetPaths.push_back(std::move(path));
    desk.camera.keys.push_back(cameraKey(start + 0.01, hoverDistance(target)));
    desk.camera.keys.push_back(cameraKey(start + kSlotSeconds - 0.01, hoverDistance(target)));
}

vision::VirtualDeskConfig tourOf(const std::vector<const vision::PrintedTarget*>& targets,
                                 cv::Size frameSize) {
    vision::VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    desk.seed = 11;
    for (std::size_t i = 0; i < targets.size(); ++i) addSlot(desk, *targets[i], static_cast<int>(i));
    desk.frameCount =
        static_cast<int>((kSlotSeconds * static_cast<double>(targets.size()) + 0.5) * kFramesPerSecond);
    return desk;
}

vision::VirtualDeskConfig handOver(const vision::PrintedTarget& card, cv::Size frameSize) {
    vision::VirtualDeskConfig desk;
    desk.frameSize = frameSize;
    desk.framesPerSecond = kFramesPerSecond;
    desk.seed = 12;
    desk.frameCount = static_cast<int>(3.0 * kFramesPerSecond);
    desk.targets = {card};
    desk.targetPaths.emplace_back();
    desk.targetPaths[0].keys = {{0.0, {0.0, 0.0}, -6.0, 0.0, 0.0},
                                {2.0, {0.0, 0.0}, -6.0, 0.0, 0.0},
                                {2.6, {offstage(card), 0.0}, -6.0, 0.0, 0.0}};
    // Closer than a tour slot: the card fills more of the frame, as a child holds the phone over it.
    desk.camera.keys = {cameraKey(0.0, 0.75 * hoverDistance(card))};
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
    const double side = offstage(page);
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

Result<vision::VirtualDeskConfig> makeDeskSequence(DeskSequence sequence, const ContentTargets& content,
                                                   cv::Size frameSize) {
    const auto firstOf = [](const std::vector<vision::PrintedTarget>& list,
                            const char* what) -> Result<const vision::PrintedTarget*> {
        if (list.empty()) return Error{std::string("the content has no ") + what};
        return &list.front();
    };
    switch (sequence) {
        case DeskSequence::Tour: {
            std::vector<const vision::PrintedTarget*> all;
            for (const auto& t : content.cards) all.push_back(&t);
            for (const auto& t : content.pages) all.push_back(&t);
            return tourOf(all, frameSize);
        }
        case DeskSequence::Card:
        case DeskSequence::Hand: {
            auto card = firstOf(content.cards, "card");
            if (!card) return card.error();
            return sequence == DeskSequence::Card ? tourOf({card.value()}, frameSize)
                                                  : handOver(*card.value(), frameSize);
        }
        case DeskSequence::Page: {
            auto page = firstOf(content.pages, "colouring page");
            if (!page) return page.error();
            return tourOf({page.value()}, frameSize);
        }
        case DeskSequence::ColouredPage: {
            auto page = firstOf(content.colouredPages, "coloured page");
            if (!page) return page.error();
            return colouredPageJourney(*page.value(), frameSize);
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
