// The interface icons the scenes' boards show, drawn as white marks on a transparent square:
// "ui/icon_play.png" (a triangle) and "ui/icon_pause.png" (two bars). The story board tells a
// playing story from a stopped one by these sprites' names.
#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace brindle::content {

inline constexpr const char* kPlayIconPath = "ui/icon_play.png";
inline constexpr const char* kPauseIconPath = "ui/icon_pause.png";

Status<> writeInterfaceIcons(const std::filesystem::path& streamingAssets);

}  // namespace brindle::content
