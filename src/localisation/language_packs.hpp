// What the scenes' language managers share, so a pack fetched in one scene serves the other:
// the pack folder and names, storing a downloaded pack only when it opens as the pack it claims
// to be, the selection marker on the popup's language buttons, the refresh of the interface
// labels after a load, and the progress shown while a pack downloads.
//
// Packs live under the persistent data folder as "Resources/audiostory/vo/<language>_vo" (lower
// case), written atomically; a stored pack is never fetched again.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/routine.hpp"
#include "platform/ui_text.hpp"
#include "platform/web.hpp"

namespace brindle {

// Downloads of fewer bytes are answers of a store that has nothing to give, never a pack.
inline constexpr size_t kMinPackBytes = 100;

// "<language>_vo" in lower case: the pack's file name, bundle name and object name.
std::string packName(std::string_view language);
// The pack folder "<persistent>/Resources/audiostory/", created when missing (logged with `who`).
std::string packFolder(std::string_view who);

// Writes `data` to `path`, creating its folder; logs the failure lines and returns false.
bool savePack(const std::vector<std::uint8_t>& data, const std::string& path);
// `path` as the log lines name it: every "/" a backslash.
std::string backslashed(std::string path);
// Downloads `url` (no time limit when `timeLimit` is zero) and keeps the bytes at `path` only when
// the bundle service opens them as the pack named `pack`; `store` writes them. Refusals are
// logged with `who`. `download` holds the request while it runs, for the progress display.
using PackStore = std::function<void(const std::vector<std::uint8_t>&, const std::string&)>;
Routine fetchPack(std::string url, std::string pack, std::string path, std::chrono::milliseconds timeLimit,
                  WebOperation& download, PackStore store, std::string who);

// True when a child of `buttons` or an element of `list` is named `language`.
bool hasButtonNamed(const Transform* buttons, const std::vector<Ref<GameObject>>& list,
                    std::string_view language);
// Makes `marker` a child of `button` at its origin with scale 1, named like the button.
void putMarkerOn(Transform& marker, Transform& button);
// Puts `marker` on the last element of `list` named `language` (where it is when none is) and
// names it `language`.
void placeMarker(Transform* marker, const std::vector<Ref<GameObject>>& list, const std::string& language);
// Puts `marker` on the child of `buttons` named `language`; false when there is none.
bool placeMarkerOnChild(Transform* marker, Transform* buttons, const std::string& language);
// A press on language button `btn`: moves `marker` onto it unless `btn` has other than exactly one
// child (it holds the marker already, or it is not a language button).
void markButton(Transform* marker, GameObject* btn);

// Deactivates and activates again every active ReplaceUI label below `canvas`, so each reads the
// current language's texts anew.
void refreshLabels(GameObject* canvas);
// The download's percentage once bytes arrive, else a moving mark so the wait does not look like
// a hang.
void showPackProgress(ui::Text& progress, const WebOperation& download);

}  // namespace brindle
