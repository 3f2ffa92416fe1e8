// The interface icons the scenes show, drawn by the content build:
//   "ui/icon_play.png" (a triangle) and "ui/icon_pause.png" (two bars): white marks on a
//   transparent square; the story board tells a playing story from a stopped one by these
//   sprites' names.
//   The tools panel's icons, one badge per tool group and state: closed, the group's mark (a
//   question mark for How to play, a stack of cards for Get the cards) on a warm yellow badge;
//   open, a cross on a deep blue badge, so the button that opened a panel reads as the one that
//   closes it. Opaque badges on a transparent corner, so they need no tint behind them.
#pragma once

#include <array>
#include <filesystem>

#include "base/result.hpp"

namespace brindle::content {

inline constexpr const char* kPlayIconPath = "ui/icon_play.png";
inline constexpr const char* kPauseIconPath = "ui/icon_pause.png";

// In the order of the tools panel's icon list: group 0 closed, group 0 open, group 1 closed,
// group 1 open.
inline constexpr std::array<const char*, 4> kToolIconPaths = {
    "ui/tools_help_closed.png", "ui/tools_help_open.png", "ui/tools_cards_closed.png",
    "ui/tools_cards_open.png"};

Status<> writeInterfaceIcons(const std::filesystem::path& streamingAssets);

}  // namespace brindle::content
