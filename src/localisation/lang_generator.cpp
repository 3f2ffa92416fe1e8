/*
 * Switches the scene's language by loading a description file and a clip pack, in a chain of
 * routines that each start the next. The name of the marker's object is the user's pending choice,
 * AlihBahasa the applied one, and MC->language the one that is saved and loaded. State passes
 * through members: filepath must be set before packPath is used, and LoadObject reads MC->language
 * again instead of taking an argument. Both ways out of LoadObject go through finish, which takes
 * back what startLoad set.
 */
#include "localisation/lang_generator.hpp"

#include "ar_cards/audio_desc.hpp"
#include "ar_cards/clip_holders.hpp"
#include "ar_cards/content_location.hpp"
#include "ar_cards/hierarchy.hpp"
#include "ar_cards/menu_ar.hpp"
#include "ar_cards/tools_menu.hpp"
#include "base/log.hpp"
#include "localisation/character_texts.hpp"
#include "localisation/language_packs.hpp"
#include "platform/class_registry.hpp"
#include "platform/file_system.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/settings.hpp"
#include "platform/time.hpp"
#include "remote/get_token_url.hpp"
#include "remote/story_telling.hpp"

namespace brindle {

namespace {
using namespace std::chrono_literals;
}  // namespace

std::string LangGenerator::descriptionUrl(std::string_view language) {
    const ContentLocation info = contentLocation(
        DeviceInfo::current().platform, FileSystem::current().folders().dataPath, "Resources/InfoData/");
    return info.url + descriptionFileName(language);
}

std::string LangGenerator::packPath(std::string_view language) const {
    return filepath + "vo/" + packName(language);
}

bool LangGenerator::hasLanguageButton(std::string_view language) const {
    return hasButtonNamed(ParentDummyObjBtn.get(), listBtnLang, language);
}

void LangGenerator::placeMarker(const std::string& language) {
    brindle::placeMarker(roudedObj.get(), listBtnLang, language);
}

std::string LangGenerator::markerName() const {
    return roudedObj ? roudedObj->gameObject().name() : std::string();
}

// The flags and the overlay are set before the routine starts, so they already hold during its
// first wait. finish reverses all three.
void LangGenerator::startLoad(const std::string& language) {
    MenuAR::startReady = false;
    running_ = true;
    setActiveIfSet(load, true);
    startRoutine(checkkoneksi(language));
}

// An empty stored value leaves MC->language as it is. A language without a usable button is
// replaced by the default, which is also written to the settings so that the next start reads a
// usable name.
void LangGenerator::langFist() {
    if (!MC) {
        logError("LangGenerator: no scene controller");
        return;
    }
    if (std::string stored = storedLanguage(this, "LangGenerator"); !stored.empty()) MC->language = stored;
    if (MC->language.empty() || !usableLanguage(this, MC->language)) {
        MC->language = std::string(kDefaultLanguage);
        SettingsStore::current().setString("language", MC->language);
    }
    startLoad(MC->language);
}

void LangGenerator::actiPopup() {
    if (MC) MC->playClick();
    if (GameObject* sound = GameObject::find("SoundBtn")) sound->setActive(false);
    setActiveIfSet(popup, true);
}

// Brings MC->language and the marker in line with the settings without starting a load. Here only
// the length is tested: a stored name of three characters or fewer, such as "abc", is replaced by
// the default and saved, while "hindi" is kept.
void LangGenerator::GetBtnLang() {
    std::string stored = storedLanguage(this, "LangGenerator");
    if (stored.size() <= 3) {
        stored = std::string(kDefaultLanguage);
        SettingsStore::current().setString("language", stored);
    }
    if (MC) MC->language = stored;
    placeMarkerOnChild(roudedObj.get(), ParentDummyObjBtn.get(), stored);
}

void LangGenerator::GetButton() {
    GetBtnLang();
}

// The argument is ignored; the choice is the name of the marker's object. Applying the language
// that is already in AlihBahasa, or a name that is not usable, only closes the popup and starts no
// load.
void LangGenerator::gantibahasa(std::string) {
    if (MC) MC->playClick();
    const std::string marked = markerName();
    if (AlihBahasa == marked) {
        closed();
        return;
    }
    if (!usableLanguage(this, marked)) {
        logWarning("LangGenerator: the marker is not on a language button");
        closed();
        return;
    }
    if (MC) {
        MC->language = marked;
        // Stops the narration of the old language, which would otherwise play on into the load.
        if (MC->ADesc && MC->ADesc->AS) MC->ADesc->AS->stop();
    }
    pilihan = 1;
    // Set before the load, so checkkoneksi finds the names equal and leaves the marker where the
    // user put it.
    AlihBahasa = marked;
    startLoad(marked);
}

// Closing without applying takes back the pending choice: with "english" applied and the marker on
// "korean", the marker returns to "english".
void LangGenerator::closed() {
    if (MC) MC->playClick();
    if (markerName() != AlihBahasa) placeMarker(AlihBahasa);
    setActiveIfSet(popup, false);
    pilihan = 0;
}

// Makes the default look like the user's choice by moving the marker to the first child and
// renaming its object, because gantibahasa reads that name. If the default is already applied, the
// call just closes the popup.
void LangGenerator::ResetLanguange() {
    if (ParentDummyObjBtn && roudedObj && ParentDummyObjBtn->childCount() > 0) {
        roudedObj->setParent(&ParentDummyObjBtn->child(0));
        roudedObj->setLocalPosition({0, 0, 0});
        roudedObj->setLocalScale({1, 1, 1});
    }
    if (roudedObj) roudedObj->gameObject().setName(std::string(kDefaultLanguage));
    gantibahasa({});
}

// Enters the chain at askForPack, past startLoad and checkkoneksi. It therefore sets filepath
// itself, and the overlay, the ready flag and running_ are not touched before finish.
void LangGenerator::checkdefault() {
    if (AlihBahasa != kDefaultLanguage) {
        AlihBahasa = std::string(kDefaultLanguage);
        placeMarker(AlihBahasa);
    }
    if (MC) MC->language = AlihBahasa;
    filepath = packFolder("LangGenerator");
    askForPack(AlihBahasa);
}

void LangGenerator::askForPack(const std::string& language) {
    GetTokenURL* client = GetTokenURL::getTokenURL.get();
    if (!client) {
        logWarning("LangGenerator: no signed-URL client in the scene");
        // An empty URL makes callLanguage skip the download, so the load still completes with
        // whatever pack is stored.
        startRoutine(callLanguage({}, language));
        return;
    }
    // The handler is added before the request, so an answer that comes at once is not missed.
    GetTokenURL::GetURLRunning.add({*this, &LangGenerator::FinishFoundURl});
    client->OnLoadToken(packName(language), "vo/");
}

// The name is taken by value because the routine still needs it after the wait, when the caller's
// string may be gone.
Routine LangGenerator::checkkoneksi(std::string bahasa) {
    filepath = packFolder("LangGenerator");
    co_await seconds(0.1);
    // The name becomes part of a file path later, so it is checked again before a pack is
    // requested.
    if (!usableLanguage(this, bahasa)) {
        logWarning("LangGenerator: \"" + bahasa + "\" is not one of the scene's languages");
        bahasa = std::string(kDefaultLanguage);
    }
    if (bahasa != AlihBahasa) {
        AlihBahasa = bahasa;
        placeMarker(AlihBahasa);
    }
    askForPack(AlihBahasa);
}

void LangGenerator::FinishFoundURl(std::string url) {
    // GetURLRunning is shared, so the handler leaves it first; otherwise a later answer would
    // start callLanguage again. The answer carries only the URL, so the language is taken from
    // AlihBahasa.
    GetTokenURL::GetURLRunning.remove({*this, &LangGenerator::FinishFoundURl});
    startRoutine(callLanguage(std::move(url), AlihBahasa));
}

Routine LangGenerator::callLanguage(std::string url, std::string Negara) {
    SettingsStore& settings = SettingsStore::current();
    if (starts == 0) {
        starts = 1;
        settings.setInt("starts", 1);
    }
    // Saved before the download, so the choice is remembered even when the pack cannot be fetched.
    if (MC) settings.setString("language", MC->language);
    const std::string path = packPath(Negara);
    if (FileSystem::fileExists(path) || url.empty()) {
        // LoadObject must run even with nothing to download, because it is the step that reaches
        // finish and removes the overlay.
        startRoutine(LoadObject());
        co_return;
    }
    co_await fetchPack(
        std::move(url), packName(Negara), path, 10s, loadFromServer,
        [this](const std::vector<std::uint8_t>& data, const std::string& paths) { save(data, paths); },
        "LangGenerator");
    // Starts whether or not a pack was stored; LoadObject looks at the disk itself to decide which
    // pack to open.
    startRoutine(LoadObject());
}

void LangGenerator::save(const std::vector<std::uint8_t>& data, const std::string& paths) {
    savePack(data, paths);
}

void LangGenerator::SetRTL(std::string_view value) {
    textTmpUi = RtlShaper::current().shape(value, RtlDigits::Contextual, true);
}

Routine LangGenerator::LoadObject() {
    const std::string language =
        MC && usableLanguage(this, MC->language) ? MC->language : std::string(kDefaultLanguage);
    WebResponse answer = co_await WebService::current().get(descriptionUrl(language), 10s);
    // Only a failed connection ends the load here, leaving texts, clips and labels as they were.
    // Any other answer goes to the parser, and one that does not parse costs only the texts: the
    // clips are still loaded.
    if (answer.result == WebResultKind::ConnectionError) {
        logWarning("LangGenerator: no description file for " + language + ": " + answer.error);
        finish();
        co_return;
    }
    const auto file = parseQuillangDataJSON(answer.text());
    if (!file) {
        logWarning("LangGenerator: the description file of " + language + ": " + file.error().message);
    } else if (MC) {
        const bool rightToLeft = MainControl::isRightToLeft(language);
        ui::Text* panelName = texTmp.get();
        applyDescriptions(*MC, file.value(), rightToLeft, panelName,
                          panelName ? panelCharacterIndex(*panelName) : -1);
    }

    resetStories(language);

    co_await seconds(1.0);
    const std::string stored = packPath(language);
    // The fallback affects only the clips; names and descriptions stay in the chosen language.
    const std::string pack = FileSystem::fileExists(stored) ? packName(language) : packName(kDefaultLanguage);
    BundleOpenResult opened = co_await BundleService::current().openFile(filepath + "vo/" + pack);
    if (!opened) {
        logWarning("LangGenerator: no pack: " + opened.error().message);
    } else {
        bundle = opened.value();
        co_await endOfFrame();
        Result<GameObject*> copy = bundle->loadObject(pack);
        if (copy)
            _ACD_Tmp = copy.value();
        else
            logWarning("LangGenerator: " + copy.error().message);
        co_await nextFrame();
        // The clips must be handed out between loading the object and unloading the bundle it came
        // from.
        takeClips();
        co_await nextFrame();
        bundle->unload(true);
        bundle.reset();
    }
    refreshLabels(cnvs.get());
    finish();
}

// "korean" offers no stories: the story panel and its tool are hidden and a story that plays goes
// on. Any other language stops the story and clears a shown mark, so that closing the story board
// after a choice from the popup shows the mark again.
void LangGenerator::resetStories(const std::string& language) {
    const bool korean = language == "korean";
    if (korean) {
        StoryTelling::tanda = 0;
    } else if (auto* stories = gameObject().getComponent<StoryTelling>()) {
        stories->stopForLanguageChange();
    }
    GameObject* mark = GameObject::find("tandaobj");
    // A mark that was found ends the work here for other languages, so panel 11 and the tool part
    // stay as they are. Korean, or any language when no mark is found, goes on to hide both.
    if (!korean && mark) {
        mark->setActive(false);
        StoryTelling::tanda = 0;
        return;
    }
    if (mark) mark->setActive(false);
    if (MenuAR* menu = MenuAR::current.get())
        if (GameObject* panel = menu->panel(11)) panel->setActive(false);
    if (const auto* tools = gameObject().getComponent<toolsMenu>()) tools->hideLanguagePart();
}

// Reached only when a pack was opened; without one the models keep their clips.
void LangGenerator::takeClips() {
    if (!MC) return;
    const AudioClipData* clips = _ACD_Tmp ? _ACD_Tmp->getComponent<AudioClipData>() : nullptr;
    AudioDesc* narration = AudioDesc::instance.get();
    const size_t count = MC->object3dList.size();
    // The list only grows, which makes every model index below valid.
    if (narration && narration->AC.size() < count) narration->AC.resize(count);
    for (size_t i = 0; i < count; ++i) {
        AudioSource* name = MC->spokenName(static_cast<int>(i));
        // Cleared first, so a model without a voice record falls silent and does not speak the old
        // language. With 5 models and 3 records, models 3 and 4 end up with no clip and no
        // narration.
        if (name) name->setClip(nullptr);
        if (narration) narration->AC[i] = nullptr;
        if (!clips || i >= clips->VOData.size()) continue;
        const VOData& voice = clips->VOData[i];
        if (voice.Title && name) name->setClip(voice.Title);
        if (narration) narration->AC[i] = voice.Desc;
    }
}

// Hides the popup without calling closed, so pilihan stays 1 after a language was applied from it.
void LangGenerator::finish() {
    if (_ACD_Tmp) destroy(_ACD_Tmp.get());
    _ACD_Tmp = nullptr;
    setActiveIfSet(load, false);
    setActiveIfSet(popup, false);
    MenuAR::startReady = true;
    running_ = false;
}

void LangGenerator::update() {
    // running_ limits the display to loads begun by startLoad.
    if (progress && running_) showPackProgress(*progress, loadFromServer);
}

void LangGenerator::describe(ClassBuilder<LangGenerator>& c) {
    c.field("popup", &LangGenerator::popup)
        .field("load", &LangGenerator::load)
        .field("listBtnLang", &LangGenerator::listBtnLang)
        .field("roudedObj", &LangGenerator::roudedObj)
        .field("ParentDummyObjBtn", &LangGenerator::ParentDummyObjBtn)
        .field("MC", &LangGenerator::MC)
        .field("cnvs", &LangGenerator::cnvs)
        .field("Fdefault", &LangGenerator::Fdefault)
        .field("texTmp", &LangGenerator::texTmp)
        .field("progress", &LangGenerator::progress)
        .method("actiPopup", &LangGenerator::actiPopup)
        .method("GetBtnLang", &LangGenerator::GetBtnLang)
        .method("GetButton", &LangGenerator::GetButton)
        .method("gantibahasa", &LangGenerator::gantibahasa)
        .method("closed", &LangGenerator::closed)
        .method("ResetLanguange", &LangGenerator::ResetLanguange)
        .method("checkdefault", &LangGenerator::checkdefault);
}

}  // namespace brindle
