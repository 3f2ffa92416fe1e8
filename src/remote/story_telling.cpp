/*
 * Downloads, stores and plays the stories behind a board of buttons. Opening the menu scans the
 * board once and loads the stored stories' clips into `listClip`. A request for a new story goes
 * from openData to the URL client, back through FinishFoundURl, and on to a routine that
 * downloads, checks, saves and opens the bundle. Playback finds a clip by its button's object
 * name, while update counts down `timeleft` and returns to the background clip at zero. The
 * sprites on the icons hold the play or pause state that the next press acts on.
 */
#include "remote/story_telling.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ar_cards/clip_holders.hpp"
#include "base/log.hpp"
#include "platform/bundles.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/file_system.hpp"
#include "platform/time.hpp"
#include "platform/ui_image.hpp"
#include "remote/get_token_url.hpp"
#include "remote/popup_language_choice.hpp"

namespace brindle {

namespace {

// Gives null for a missing parent or child, so lookups can be nested and checked once at the end.
Transform* childOf(Transform* parent, int index) {
    return parent && index < parent->childCount() ? &parent->child(index) : nullptr;
}

ui::Image* imageOn(Transform* t) {
    return t ? t->gameObject().getComponent<ui::Image>() : nullptr;
}

// The sprite's name is the state of a control, so a renamed sprite asset changes what a press
// does.
bool shows(const ui::Image* icon, const char* spriteName) {
    return icon && icon->sprite() && icon->sprite()->name() == spriteName;
}

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace

void StoryTelling::describe(ClassBuilder<StoryTelling>& c) {
    c.field("_audioSourceStoryTelling", &StoryTelling::_audioSourceStoryTelling)
        .field("txtLoader", &StoryTelling::txtLoader)
        .field("ply", &StoryTelling::ply)
        .field("stp", &StoryTelling::stp)
        .field("BtnboardStory", &StoryTelling::BtnboardStory)
        .field("listClip", &StoryTelling::listClip)
        .field("loadingan", &StoryTelling::loadingan)
        .field("tandaobject", &StoryTelling::tandaobject)
        .method("actipeicon", &StoryTelling::actipeicon)
        .method("closemenu", &StoryTelling::closemenu)
        .method("actipetanda", &StoryTelling::actipetanda)
        .method("openData", &StoryTelling::openData)
        .method("PlayAudio", &StoryTelling::PlayAudio)
        .method("PlayAudioTransform", &StoryTelling::PlayAudioTransform)
        .method("OpenLink", &StoryTelling::OpenLink);
}

// Reads the 1-based board position between the first and second underscore, or up to the end:
// `fox_12_en` gives 12. A result of 0 means no position, as for `fox`, `fox_03` or `fox_a`.
int StoryTelling::boardPosition(const std::string& name) {
    const size_t first = name.find('_');
    if (first == std::string::npos) return 0;
    const size_t second = name.find('_', first + 1);
    const std::string piece =
        name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // The decimal without leading zeros, as the position's own text.
    if (piece.empty() || piece.size() > 3 || piece.front() == '0' ||
        !std::all_of(piece.begin(), piece.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return 0;
    // Cannot throw or overflow, as the piece is one to three digits by now.
    return std::stoi(piece);
}

// Rounds down to whole seconds and shows minutes within the hour: 125.9 gives 02:05, and so does
// 3725, whose full hour is dropped. Negative time shows as 00:00.
std::string StoryTelling::timeLeftText(float seconds) {
    const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[40];
    std::snprintf(text, sizeof text, "Time left : %02ld:%02ld", (whole / 60) % 60, whole % 60);
    return text;
}

// The percentage is cut, not rounded: 0.567 shows as 56%.
std::string StoryTelling::progressText(float fraction) {
    return "downloading ... " + std::to_string(static_cast<int>(fraction * 100)) + "%";
}

void StoryTelling::awake() {
    // Stories are data of this device, kept beside the language packs: the application's own
    // folder is read-only on a desktop.
    absolutePath = FileSystem::current().folders().persistent + "/Resources/";
    if (!FileSystem::directoryExists(absolutePath) && !FileSystem::createDirectory(absolutePath))
        logWarning("StoryTelling: cannot create " + absolutePath);
    tanda = 0;
}

// Progress comes first because a download can run while no story is read. When both are active,
// the countdown is written last and is the text that stays on the line.
void StoryTelling::update() {
    loadprogress();
    if (!storyread) return;
    timeleft -= Time::deltaTime();
    datee = std::chrono::seconds(timeleft > 0 ? static_cast<long>(timeleft) : 0);
    if (txtLoader) txtLoader->setText(timeLeftText(timeleft));
    if (timeleft > 0) return;
    // Cleared at the end of the countdown, so the return to the background clip happens once and
    // not in each later frame.
    storyread = false;
    // `ReadPos` counts from 1 and the buttons from 0; playIcon answers null for an index outside
    // the board.
    if (ui::Image* icon = playIcon(ReadPos - 1)) icon->setSprite(ply);
    if (ui::Image* icon = lineIcon()) icon->setSprite(ply);
    playBackground();
    hideLine();
}

void StoryTelling::loadprogress() {
    if (!downloading) return;
    // The handle is empty until the request is sent, and then the progress counts as 0.
    progress = www.valid() ? www.downloadProgress() : 0;
    if (txtLoader) txtLoader->setText(progressText(progress));
}

ui::Image* StoryTelling::buttonImage(int index) const {
    if (index < 0 || index >= static_cast<int>(BtnboardStory.size()) ||
        !BtnboardStory[static_cast<size_t>(index)])
        return nullptr;
    return BtnboardStory[static_cast<size_t>(index)]->gameObject().getComponent<ui::Image>();
}

// The icon sits on the first child of the button's first child; a different hierarchy in the scene
// gives null.
ui::Image* StoryTelling::playIcon(int index) const {
    if (index < 0 || index >= static_cast<int>(BtnboardStory.size())) return nullptr;
    ui::Button* button = BtnboardStory[static_cast<size_t>(index)].get();
    return button ? imageOn(childOf(childOf(&button->transform(), 0), 0)) : nullptr;
}

ui::Image* StoryTelling::lineIcon() const {
    return txtLoader ? imageOn(childOf(childOf(&txtLoader->transform(), 0), 0)) : nullptr;
}

// Opaque, no longer pressable, its play control shown.
void StoryTelling::showStored(int index) {
    if (ui::Image* image = buttonImage(index)) {
        image->setColor({1, 1, 1, 1});
        image->setRaycastTarget(false);
    }
    // Unlike buttonImage, this access has no range check: callers must pass an index within the
    // board.
    if (ui::Button* button = BtnboardStory[static_cast<size_t>(index)].get()) {
        button->setEnabled(false);
        if (Transform* control = childOf(&button->transform(), 0)) control->gameObject().setActive(true);
    }
}

void StoryTelling::playBackground() {
    AudioSource* source = _audioSourceStoryTelling.get();
    if (!source) return;
    source->setLoop(true);
    source->setPlayOnAwake(true);
    // The first clip in the list serves as the background, which is why story clips are appended
    // behind it. With an empty list the source keeps the clip it has.
    if (!listClip.empty()) source->setClip(listClip.front());
    source->play();
}

void StoryTelling::hideLine() {
    if (!txtLoader) return;
    txtLoader->setText("");
    // The control is switched off on its own as well, so it stays hidden when the line is next
    // activated for a download.
    if (Transform* control = childOf(&txtLoader->transform(), 0)) control->gameObject().setActive(false);
    txtLoader->gameObject().setActive(false);
}

void StoryTelling::actipeicon() {
    if (storyread && txtLoader)
        if (Transform* control = childOf(&txtLoader->transform(), 0)) control->gameObject().setActive(false);
    // CheckLink sets `checkedid`, so opening the menu again does not load the clips a second time.
    if (checkedid == 0) startRoutine(CheckLink());
}

void StoryTelling::closemenu() {
    if (storyread && txtLoader)
        if (Transform* control = childOf(&txtLoader->transform(), 0)) control->gameObject().setActive(true);
    const auto* choice = gameObject().getComponent<PopupLanguageChoice>();
    // `tanda` goes from 0 to 1 here, which limits the mark to one showing per awake.
    if (tanda == 0 && choice && choice->languageAppliedFromPopup()) {
        if (tandaobject) tandaobject->setActive(true);
        tanda = 1;
    }
}

void StoryTelling::actipetanda() {
    if (tandaobject) tandaobject->setActive(false);
}

// `opened` refers to a variable in the awaiting routine, which must stay suspended until this one
// ends. It turns true only at the very end, so each early return reports failure.
Routine StoryTelling::openStored(std::string name, bool& opened) {
    opened = false;
    BundleOpenResult bundle = co_await BundleService::current().openFile(storyPath(name));
    if (!bundle) {
        logWarning("StoryTelling: " + bundle.error().message);
        co_return;
    }
    Result<GameObject*> copy = bundle.value()->loadObject(name);
    Clips* clips = copy ? copy.value()->getComponent<Clips>() : nullptr;
    if (!clips || !clips->Clip) {
        bundle.value()->unload(false);
        co_return;
    }
    // PlayAudio looks for the clip under the button's object name, so the clip takes the story's
    // name whatever it was called in the bundle.
    clips->Clip->setName(name);
    // The list shares ownership of the clip, which therefore outlives the copy destroyed below.
    listClip.push_back(clips->Clip);
    if (txtLoader) {
        txtLoader->setText("");
        txtLoader->gameObject().setActive(true);
    }
    bundle.value()->unload(true);
    destroy(copy.value());
    opened = true;
}

Routine StoryTelling::CheckLink() {
    // Set before the first suspension, so a menu opened again during the scan starts no second
    // one.
    checkedid = 1;
    for (int k = 0; k < static_cast<int>(BtnboardStory.size()); ++k) {
        // Each button starts out transparent; showStored makes it opaque again when its story is
        // on the device.
        if (ui::Image* image = buttonImage(k)) image->setColor({1, 1, 1, 0});
        ui::Button* button = BtnboardStory[static_cast<size_t>(k)].get();
        if (!button) continue;
        const std::string name = button->gameObject().name();
        const bool stored = FileSystem::fileExists(storyPath(name));
        // The button at `kUncheckedButton` is passed over even when a file with its name exists.
        if (!stored || k == kUncheckedButton) continue;
        showStored(k);
        // Spreads the scan over frames instead of opening all the stories in one.
        co_await nextFrame();
        logInfo(std::string("StoryTelling: ") + name + " stored: " + (stored ? "True" : "False"));
        bool opened = false;
        co_await openStored(name, opened);
        // The first story that does not open ends the scan, and the buttons after it are not
        // visited.
        if (!opened) {
            logWarning("Failed to load AssetBundle!");
            co_return;
        }
    }
}

void StoryTelling::openData(std::string link) {
    // One transfer at a time: `www`, `progress` and the text line serve a single download.
    if (link.empty() || downloading) return;
    GetStoryFile(std::move(link));
}

void StoryTelling::GetStoryFile(std::string namefile) {
    _nameFile = std::move(namefile);
    // Looked up before the handler is added; otherwise a handler without a request would stay
    // waiting and be claimed by the next one.
    GetTokenURL* client = GetTokenURL::getTokenURL.get();
    if (!client) {
        logWarning("StoryTelling: no signed-URL client in the scene");
        return;
    }
    GetTokenURL::GetURLRunning.add({*this, &StoryTelling::FinishFoundURl});
    client->OnLoadToken(_nameFile, "story/");
}

void StoryTelling::FinishFoundURl(std::string url) {
    // Removal finds the handler by receiver and operation, so this fresh action equals the one
    // added in GetStoryFile.
    GetTokenURL::GetURLRunning.remove({*this, &StoryTelling::FinishFoundURl});
    startRoutine(LoadFileFromServer(std::move(url)));
}

Routine StoryTelling::LoadFileFromServer(std::string onlineUrl) {
    // Copied because another openData call may replace `_nameFile` while this routine is
    // suspended.
    const std::string name = _nameFile;
    const std::string path = storyPath(name);
    // An empty URL means that none was obtained; a story already on disk is not fetched again.
    if (FileSystem::fileExists(path) || onlineUrl.empty()) co_return;
    const int position = boardPosition(name);
    // Position 3 selects the button at index 2. A name without a usable position is still
    // downloaded, just with no button to update.
    ui::Button* button = position >= 1 && position <= static_cast<int>(BtnboardStory.size())
                             ? BtnboardStory[static_cast<size_t>(position - 1)].get()
                             : nullptr;
    // Also takes the indicator out from under the button it was attached to.
    auto hideIndicator = [this] {
        if (!loadingan) return;
        loadingan->setActive(false);
        loadingan->transform().setParent(nullptr);
    };
    if (button) {
        if (ui::Image* image = buttonImage(position - 1)) image->setColor({1, 1, 1, 1});
        if (loadingan) {
            loadingan->setActive(true);
            loadingan->transform().setParent(&button->transform());
            loadingan->transform().setLocalPosition({0, 0, 0});
        }
    }
    if (txtLoader) txtLoader->gameObject().setActive(true);
    progress = 0;
    downloading = true;
    WebRequest request;
    request.url = onlineUrl;
    request.allowLocalFiles = false;  // the address came from a server
    // Held in a member so that loadprogress can read the transfer each frame while this routine
    // waits; it is emptied as soon as the answer is in.
    www = WebService::current().send(std::move(request));
    WebResponse answer = co_await www;
    www = {};
    downloading = false;
    progress = 0;
    if (txtLoader) {
        txtLoader->setText("");
        txtLoader->gameObject().setActive(false);
    }
    // The size must exceed `kMinStoryBytes`; an answer of exactly that many bytes is rejected too.
    if (!answer.isSuccess() || answer.bytes.size() <= kMinStoryBytes) {
        logWarning("StoryTelling: " + name + " was not downloaded (" +
                   std::string(webResultKindName(answer.result)) + ", " +
                   std::to_string(answer.bytes.size()) + " bytes)");
        hideIndicator();
        co_return;
    }
    // Kept only as what it claims to be: a bundle of the story's name holding its object.
    BundleOpenResult bundle = co_await BundleService::current().openBytes(answer.bytes, name + " (download)");
    const std::vector<std::string> objects =
        bundle ? bundle.value()->objectNames() : std::vector<std::string>{};
    // The order matters: the bundle's value may be read only after the check that it opened. Both
    // its own name and one of its objects must equal the story's name.
    if (!bundle || bundle.value()->name() != name ||
        std::find(objects.begin(), objects.end(), name) == objects.end()) {
        logWarning("StoryTelling: the download is not the story " + name +
                   (bundle ? std::string() : ": " + bundle.error().message));
        if (bundle) bundle.value()->unload(false);
        hideIndicator();
        co_return;
    }
    // Checked again, as the file may have appeared during the awaits since the first check; the
    // existing one is kept.
    if (FileSystem::fileExists(path)) {
        bundle.value()->unload(false);
        co_return;
    }
    if (button) {
        showStored(position - 1);
        if (loadingan) {
            loadingan->setActive(false);
            // Moves the indicator beside the button, so it no longer depends on the button's own
            // transform.
            loadingan->transform().setParent(button->transform().parent());
            loadingan->transform().setLocalPosition({0, 0, 0});
        }
    } else {
        hideIndicator();
    }
    // Writes the received bytes unchanged, so the file is the same bundle that was just checked.
    const bool saved = save(answer.bytes, path);
    // The bundle opened from memory is released before openStored opens the story from its file.
    bundle.value()->unload(false);
    co_await nextFrame();
    if (!saved) co_return;
    bool opened = false;
    // Adds the clip to the list, so the new story can be played without another scan.
    co_await openStored(name, opened);
}

// Creates the folder before the last slash and then writes; a path without a slash needs no
// folder. The result is true only when both steps succeed.
bool StoryTelling::save(const std::vector<std::uint8_t>& data, const std::string& paths) {
    const size_t slash = paths.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : paths.substr(0, slash);
    if ((folder.empty() || FileSystem::createDirectory(folder)) && FileSystem::writeBytes(paths, data)) {
        logInfo("Saved Data to: " + backslashed(paths));
        return true;
    }
    logWarning("Failed To Save Data to: " + backslashed(paths));
    logWarning("Error: the file could not be written");
    return false;
}

void StoryTelling::PlayAudio(int pos) {
    // `pos` counts from 1. It is remembered for update and PlayAudioTransform, which must change
    // the same button's icon later.
    ReadPos = pos;
    ui::Image* icon = playIcon(pos - 1);
    AudioSource* source = _audioSourceStoryTelling.get();
    // A press on a story that is playing stops it and brings back the background; it does not keep
    // the position, as the line's own control does.
    if (shows(icon, kPauseIcon)) {
        playBackground();
        storyread = false;
        if (txtLoader) {
            txtLoader->setText("");
            txtLoader->gameObject().setActive(false);
        }
        icon->setSprite(ply);
        if (ui::Image* line = lineIcon()) line->setSprite(ply);
        return;
    }
    // An index outside the board has a null icon and ends here, which makes the unchecked access
    // to the button below valid.
    if (!shows(icon, kPlayIcon)) return;
    storyread = true;
    if (txtLoader) {
        txtLoader->setText("");
        txtLoader->gameObject().setActive(true);
    }
    if (ui::Image* line = lineIcon()) line->setSprite(stp);
    if (source) {
        // Looping would start the story over, while the countdown expects a single pass.
        source->setLoop(false);
        source->setPlayOnAwake(false);
    }
    const std::string name = BtnboardStory[static_cast<size_t>(pos - 1)]->gameObject().name();
    for (const std::shared_ptr<AudioClip>& clip : listClip) {
        if (!clip || clip->name() != name || !source) continue;
        source->setClip(clip);
        // The countdown starts at the clip's full length, and its end is what update takes as the
        // end of the story.
        timeleft = static_cast<float>(clip->length());
        source->play();
    }
    // Resets the whole board first, the pressed button included, so its own sprite has to be set
    // after the loop.
    for (int k = 0; k < static_cast<int>(BtnboardStory.size()); ++k)
        if (ui::Image* other = playIcon(k)) other->setSprite(ply);
    icon->setSprite(stp);
}

void StoryTelling::PlayAudioTransform() {
    ui::Image* line = lineIcon();
    AudioSource* source = _audioSourceStoryTelling.get();
    if (shows(line, kPauseIcon)) {
        line->setSprite(ply);
        if (source) source->pause();
        // Halts the countdown in update without ending the story, so `timeleft` keeps its value
        // for the resume.
        storyread = false;
    } else if (shows(line, kPlayIcon)) {
        line->setSprite(stp);
        // Resumes where the pause left it; the countdown goes on from its value at the pause.
        if (source) source->unPause();
        storyread = true;
    }
    // Copies the line's sprite to the story's button, because PlayAudio decides by that icon and
    // the two must agree.
    if (ui::Image* icon = playIcon(ReadPos - 1); icon && line) icon->setSprite(line->sprite());
}

void StoryTelling::OpenLink(std::string link) {
    Engine::current().services().browser().openUrl(link);
}

}  // namespace brindle
