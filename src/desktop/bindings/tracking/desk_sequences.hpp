// Scripted virtual-desk sequences over the content's own cards and pages, for the application's
// built-in camera ("virtual", "virtual:SEQUENCE") and for tests and scenario scripts.
//
// Held sequences, as a child holds a phone (or a webcam stands) beside the table: the camera looks
// at the card 30 to 60 degrees from the table's normal, from the card's bottom edge, at 20 to 50 cm,
// with a slow hand tremor, coming closer while the card rests and drawing back before it leaves:
//   tour            every card, then every page: each slides into view, rests 2 s, slides out
//   held-card       the first card alone, the same way (5 s)
//   held-hand       the first card in view from the start, a hand covering it whole for 0.2 s,
//                   then it is pushed out (from 2 s to 2.9 s; 3 s)
// Top-down sequences, the camera hovering over the picture at 2.6 times its height with a slight
// tilt:
//   top-tour        every card, then every page, the same way as the held tour
//   card            the first card alone (5 s)
//   hand            the first card in view from the start, the camera a little closer, a hand
//                   covering the card whole for 0.2 s, then it is pushed out the same way (3 s)
//   page            the first colouring page as printed, the same way as a card (5 s)
//   coloured-page   the first page coloured in (the database holds it as printed): in view from
//                   1.5 s to 9 s, long enough for a capture, then it turns and shifts within the
//                   view until 12 s and slides out (13.5 s)
//   showcase        the showcase card alone: in view from 1.5 s to 5 s, then it slides out (7 s)
//
// A slot lasts 4.5 s: 0.5 s of empty desk, 1 s sliding in from the left, 2 s resting in the middle
// of the view, 1 s sliding out to the right. A card moves as a hand moves it: it gathers speed from
// rest and slows down to rest again, never jumping to full speed from one frame to the next. Every sequence
// begins and ends with no target in view, so LoopingDesk can play it round and round without a jump a tracker
// would notice. A new sequence is a value of DeskSequence, a row of the name table and a case of
// makeDeskSequence.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "desktop/bindings/tracking/desk_pictures.hpp"
#include "vision/virtual_desk.hpp"

namespace brindle::tracking {

enum class DeskSequence { Tour, HeldCard, HeldHand, TopTour, Card, Hand, Page, ColouredPage, Showcase };

bool deskSequenceFromName(std::string_view name, DeskSequence& sequence);
// The names, comma-separated, for messages.
std::string deskSequenceNames();

// The content pictures the sequence shows (the rest need not be read).
PictureSelection deskSequencePictures(DeskSequence sequence);

// Fails when the content lacks what the sequence shows.
Result<vision::VirtualDeskConfig> makeDeskSequence(DeskSequence sequence, const ContentTargets& content,
                                                   cv::Size frameSize);

// Plays a virtual desk forever: after its last frame it starts again, with timestamps and frame
// indices that keep counting.
class LoopingDesk final : public vision::CameraSource {
  public:
    // `pictures`, when the desk's pictures are still being read, lives as long as the desk.
    explicit LoopingDesk(vision::VirtualDeskConfig config,
                         std::shared_ptr<const DeskPictures> pictures = nullptr)
        : pictures_(std::move(pictures)), desk_(std::move(config)) {}

    Status<> open() override;
    cv::Size frameSize() const override { return desk_.frameSize(); }
    vision::CameraIntrinsics intrinsics() const override { return desk_.intrinsics(); }
    bool nextFrame(vision::CameraFrame& frame) override;
    std::string description() const override { return "virtual desk"; }

  private:
    std::shared_ptr<const DeskPictures> pictures_;
    vision::VirtualDesk desk_;
    std::int64_t next_ = 0;
};

}  // namespace brindle::tracking
