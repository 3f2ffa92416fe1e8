/*
 * Fetches voice packs and keeps the language popup's marker, labels and progress text up to date.
 * Data runs through fetchPack(): request, size test, trial opening from memory, name test, then
 * the caller's store function. The running request sits in a variable of the caller, from which
 * showPackProgress() can read it. The marker functions go by names: a button is named after its
 * language, and the marker takes the same name.
 */
#include "localisation/language_packs.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/log.hpp"
#include "localisation/replace_ui.hpp"
#include "platform/bundles.hpp"
#include "platform/file_system.hpp"
#include "platform/time.hpp"

namespace brindle {

namespace {

// "a/b/c" gives "a/b"; a bare file name gives "", which savePack() takes as no folder to create.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string packName(std::string_view language) {
    std::string name = std::string(language) + "_vo";
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::string packFolder(std::string_view who) {
    // Downloads are data of this device: the read-only application folder cannot take them.
    std::string folder = FileSystem::current().folders().persistent + "/Resources/audiostory/";
    // A failure is only logged and the path is returned all the same, so a later write has to
    // report its own failure.
    if (!FileSystem::directoryExists(folder) && !FileSystem::createDirectory(folder))
        logWarning(std::string(who) + ": cannot create " + folder);
    return folder;
}

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool savePack(const std::vector<std::uint8_t>& data, const std::string& path) {
    const std::string folder = folderOf(path);
    const bool written =
        (folder.empty() || FileSystem::createDirectory(folder)) && FileSystem::writeBytes(path, data);
    if (written) return true;
    logWarning("Failed To Save Data to: " + backslashed(path));
    logWarning("Error: the file could not be written");
    return false;
}

// The strings and `store` are taken by value because the routine runs on after the call that
// starts it; `download` is a reference, so its owner must stay alive until the routine ends.
Routine fetchPack(std::string url, std::string pack, std::string path, std::chrono::milliseconds timeLimit,
                  WebOperation& download, PackStore store, std::string who) {
    WebRequest request;
    request.url = std::move(url);
    request.timeLimit = timeLimit;
    request.allowLocalFiles = false;  // the address came from a server
    download = WebService::current().send(std::move(request));
    WebResponse answer = co_await download;
    // Cleared before the tests, so no early exit leaves a finished request in the caller's
    // variable.
    download = {};
    // The bound itself is refused: 100 bytes fail, 101 go on to the opening.
    if (!answer.isSuccess() || answer.bytes.size() <= kMinPackBytes) {
        logWarning(who + ": the pack " + pack + " was not downloaded (" +
                   std::string(webResultKindName(answer.result)) + ", " +
                   std::to_string(answer.bytes.size()) + " bytes)");
        co_return;
    }
    BundleOpenResult checked =
        co_await BundleService::current().openBytes(answer.bytes, pack + " (download)");
    if (!checked) {
        logWarning(who + ": the downloaded pack is refused: " + checked.error().message);
        co_return;
    }
    const std::vector<std::string> objects = checked.value()->objectNames();
    const bool named =
        checked.value()->name() == pack && std::find(objects.begin(), objects.end(), pack) != objects.end();
    // Closed whether or not the names fit, and before the pack is stored, so the trial copy does
    // not stay open.
    checked.value()->unload(false);
    if (!named) {
        logWarning(who + ": the downloaded bundle is not the pack " + pack);
        co_return;
    }
    store(answer.bytes, path);
}

bool hasButtonNamed(const Transform* buttons, const std::vector<Ref<GameObject>>& list,
                    std::string_view language) {
    if (buttons) {
        for (const Transform* child : buttons->children())
            if (child->gameObject().name() == language) return true;
    }
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<GameObject>& b) { return b && b->name() == language; });
}

void putMarkerOn(Transform& marker, Transform& button) {
    // The parent comes first, since the local position and scale below count from the new parent.
    marker.setParent(&button);
    marker.setLocalPosition({0, 0, 0});
    marker.setLocalScale({1, 1, 1});
    marker.gameObject().setName(button.gameObject().name());
}

void placeMarker(Transform* marker, const std::vector<Ref<GameObject>>& list, const std::string& language) {
    if (!marker) return;
    for (const Ref<GameObject>& button : list) {
        // There is no break, so of two buttons with the same name the later one gets the marker.
        // With no match the parent stays, but the marker is still centred and renamed below.
        if (!button || button->name() != language) continue;
        marker->setParent(&button->transform());
    }
    marker->setLocalPosition({0, 0, 0});
    marker->setLocalScale({1, 1, 1});
    marker->gameObject().setName(language);
}

bool placeMarkerOnChild(Transform* marker, Transform* buttons, const std::string& language) {
    if (!marker || !buttons) return false;
    // Found first, moved after: the marker may itself be one of the children walked.
    Transform* button = nullptr;
    for (Transform* child : buttons->children())
        if (child->gameObject().name() == language) button = child;
    if (!button) return false;
    putMarkerOn(*marker, *button);
    return true;
}

void markButton(Transform* marker, GameObject* btn) {
    // An unmarked button has one child; taking the marker makes it two, so a second press stops
    // here.
    if (!marker || !btn || btn->transform().childCount() != 1) return;
    putMarkerOn(*marker, btn->transform());
}

void refreshLabels(GameObject* canvas) {
    if (!canvas) return;
    for (ReplaceUI* label : canvas->getComponentsInChildren<ReplaceUI>()) {
        GameObject& object = label->gameObject();
        object.setActive(false);
        object.setActive(true);
    }
}

void showPackProgress(ui::Text& progress, const WebOperation& download) {
    if (download.valid() && download.downloadedBytes() > 0) {
        // Rounded, not cut: a progress of 0.426 shows as "43 %".
        const auto percent = static_cast<int>(std::lround(100.0f * download.downloadProgress()));
        progress.setText(std::to_string(percent) + " %");
        return;
    }
    static constexpr const char* kDots[] = {".", "..", "..."};
    // Three steps a second: at 0.5 s, 1.5 is cut to 1 and shows ".."; at 1 s, 3 % 3 is 0 and the
    // cycle starts over.
    progress.setText(kDots[static_cast<int>(Time::time() * 3.0) % 3]);
}

}  // namespace brindle
