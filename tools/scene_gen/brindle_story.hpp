// The story board of the "Brindle" scene, added to the objects the scene builder made:
//   Music                   the background music source (MainControl's bgmAudioSource), on which
//                           the stories play in its clip's place
//   MainControl             StoryTelling: the board's buttons, the play and pause icons
//                           (ui/icon_play.png, ui/icon_pause.png), the now-playing line, the
//                           download indicator and the mark
//   Canvas/ARPanel/Stories  opens the board (menu_stories)
//   Canvas/StoryBoard       inactive: its title, one button per story of the content index named
//                           by the story, in board order (child 0 its play control with the icon
//                           as its child, child 1 the story's title), the download indicator
//                           Loading, and Close
//   Canvas/NowPlaying       inactive: the countdown line; child 0 its pause/resume control
//   Canvas/tandaobj         inactive: the mark shown once after a change of language
#pragma once

#include <filesystem>

#include "scene_json.hpp"

namespace brindle::scene_gen {

// `objects`: the scene's top-level objects; throws Failure naming what is missing.
void addBrindleStoryParts(Json& objects, const Json& contentIndex,
                          const std::filesystem::path& streamingAssets);

}  // namespace brindle::scene_gen
