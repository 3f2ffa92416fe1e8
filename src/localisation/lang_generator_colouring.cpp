/*
 * Runs the language load of the colouring scene, from the choice of a name through the URL request
 * and the download to handing out the title clips. The current language lives in the scene menu
 * behind language() and setLanguage(), while AlihBahasa holds the applied name and the marker's
 * object name the pending one. callLanguage and LoadObject read the menu's value, so setLanguage
 * has to come before startLoad. finish ends the load and releases what startLoad held back.
 */
#include "localisation/lang_generator_colouring.hpp"

#include <algorithm>

#include "ar_cards/clip_holders.hpp"
#include "ar_cards/hierarchy.hpp"
#include "base/log.hpp"
#include "colouring/ar_coloring_menu.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "localisation/language_packs.hpp"
#include "platform/class_registry.hpp"
#include "platform/file_system.hpp"
#include "platform/settings.hpp"
#include "remote/get_token_url.hpp"

namespace brindle {

namespace {
constexpr std::string_view kWho = "LangGeneratorColouring";
}  // namespace

std::string LangGeneratorColouring::packPath(std::string_view language) const {
    return filepath + "vo/" + packName(language);
}

bool LangGeneratorColouring::hasLanguageButton(std::string_view language) const {
    return hasButtonNamed(ParentDummyObjBtn.get(), listBtnLang, language);
}

std::string LangGeneratorColouring::markerName() const {
    return roudedObj ? roudedObj->gameObject().name() : std::string();
}

std::string LangGeneratorColouring::language() const {
    const ARColoringMenu* menu = ARColoringMenu::_ARColoringMenu.get();
    return menu ? menu->language : std::string();
}

void LangGeneratorColouring::setLanguage(const std::string& language) {
    // Without a menu the value is dropped, and language() goes on returning an empty string.
    if (ARColoringMenu* menu = ARColoringMenu::_ARColoringMenu.get()) menu->language = language;
}

// Ready flag and overlay change at once, before the routine's first wait; finish sets them back.
void LangGeneratorColouring::startLoad(const std::string& language) {
    GetUVMeshFromMarker::startReady = false;
    running_ = true;
    setActiveIfSet(load, true);
    startRoutine(checkkoneksi(language));
}

// A stored name under four characters counts as unset: "abc" is replaced by the default and saved,
// "thai" passes. A longer name without a button also passes here and is caught in checkkoneksi and
// LoadObject.
void LangGeneratorColouring::secondLang() {
    std::string stored = storedLanguage(this, kWho);
    if (stored.size() < 4) {
        stored = std::string(kDefaultLanguage);
        SettingsStore::current().setString("language", stored);
    }
    setLanguage(stored);
    startLoad(stored);
}

void LangGeneratorColouring::actiPopup() {
    if (GameObject* sound = GameObject::find("SoundBtn")) sound->setActive(false);
    setActiveIfSet(popup, true);
}

void LangGeneratorColouring::GetBtnLang() {
    // Nothing returns between setting and clearing the flag, so button presses cannot stay
    // blocked.
    langbool = true;
    std::string stored = storedLanguage(this, kWho);
    if (stored.size() <= 3) {
        stored = std::string(kDefaultLanguage);
        SettingsStore::current().setString("language", stored);
    }
    setLanguage(stored);
    placeMarkerOnChild(roudedObj.get(), ParentDummyObjBtn.get(), stored);
    langbool = false;
}

void LangGeneratorColouring::GetButton() {
    // Places the marker only while the parent exists and has no children; otherwise the call does
    // nothing.
    if (ParentDummyObjBtn && ParentDummyObjBtn->childCount() == 0) GetBtnLang();
}

// The argument is ignored and the marker's object name decides. An unchanged or unusable name
// closes the popup without a load.
void LangGeneratorColouring::gantibahasa(std::string) {
    const std::string marked = markerName();
    if (AlihBahasa == marked) {
        closed();
        return;
    }
    if (!usableLanguage(this, marked)) {
        logWarning(std::string(kWho) + ": the marker is not on a language button");
        closed();
        return;
    }
    // Both copies are set before the load: AlihBahasa names the pack to fetch, the menu's value is
    // the one saved and opened. Setting AlihBahasa here also keeps checkkoneksi from moving the
    // marker again.
    setLanguage(marked);
    AlihBahasa = marked;
    startLoad(marked);
}

void LangGeneratorColouring::closed() {
    // A marker that was moved but not applied goes back to the button of the applied language.
    if (markerName() != AlihBahasa) placeMarker(roudedObj.get(), listBtnLang, AlihBahasa);
    setActiveIfSet(popup, false);
}

// Presents the default as the marked choice and lets gantibahasa apply it. The rename is needed
// because gantibahasa looks at the name, not at the marker's parent.
void LangGeneratorColouring::ResetLanguange() {
    if (ParentDummyObjBtn && roudedObj && ParentDummyObjBtn->childCount() > 0) {
        roudedObj->setParent(&ParentDummyObjBtn->child(0));
        roudedObj->setLocalPosition({0, 0, 0});
        roudedObj->setLocalScale({1, 1, 1});
    }
    if (roudedObj) roudedObj->gameObject().setName(std::string(kDefaultLanguage));
    gantibahasa({});
}

void LangGeneratorColouring::askForPack(const std::string& language) {
    GetTokenURL* client = GetTokenURL::getTokenURL.get();
    if (!client) {
        logWarning(std::string(kWho) + ": no signed-URL client in the scene");
        // With an empty URL the chain continues without a download, and the load can still end.
        startRoutine(callLanguage({}, language));
        return;
    }
    // Added before the request goes out, so an immediate answer finds its handler.
    GetTokenURL::GetURLRunning.add({*this, &LangGeneratorColouring::FinishFoundURl});
    client->OnLoadToken(packName(language), "vo/");
}

// Takes the name by value, since it is used after the wait, when the caller's string may no longer
// exist.
Routine LangGeneratorColouring::checkkoneksi(std::string bahasa) {
    filepath = packFolder(kWho);
    co_await seconds(0.1);
    // A stored value other than 0 keeps callLanguage from writing "starts" again; 0 leaves the
    // member as it is.
    if (const int stored = SettingsStore::current().getInt("starts"); stored != 0) starts = stored;
    // Set again after the wait, because another load that finished meanwhile would have raised the
    // flag and hidden the overlay.
    GetUVMeshFromMarker::startReady = false;
    setActiveIfSet(load, true);
    // Only the local name falls back to the default; the menu's language is left alone, and
    // LoadObject applies the same test to it.
    if (!usableLanguage(this, bahasa)) {
        logWarning(std::string(kWho) + ": \"" + bahasa + "\" is not one of the scene's languages");
        bahasa = std::string(kDefaultLanguage);
    }
    if (bahasa != AlihBahasa) {
        AlihBahasa = bahasa;
        placeMarker(roudedObj.get(), listBtnLang, AlihBahasa);
    }
    askForPack(AlihBahasa);
}

void LangGeneratorColouring::FinishFoundURl(std::string url) {
    // Removed first, so that later answers on the shared event do not start this chain a second
    // time.
    GetTokenURL::GetURLRunning.remove({*this, &LangGeneratorColouring::FinishFoundURl});
    startRoutine(callLanguage(std::move(url), AlihBahasa));
}

Routine LangGeneratorColouring::callLanguage(std::string url, std::string Negara) {
    SettingsStore& settings = SettingsStore::current();
    if (starts == 0) {
        starts = 1;
        settings.setInt("starts", 1);
    }
    // An empty name, as when there is no menu, must not overwrite the saved language.
    if (const std::string current = language(); !current.empty()) settings.setString("language", current);
    const std::string path = packPath(Negara);
    if (!FileSystem::fileExists(path) && !url.empty()) {
        // No time limit: a download that never answers keeps the load waiting.
        co_await fetchPack(
            std::move(url), packName(Negara), path, std::chrono::milliseconds{0}, loadFromServer,
            [this](const std::vector<std::uint8_t>& data, const std::string& paths) { save(data, paths); },
            std::string(kWho));
    }
    // Runs after a fetch, a failed fetch or none at all, because the overlay goes away only
    // through finish.
    startRoutine(LoadObject());
}

void LangGeneratorColouring::save(const std::vector<std::uint8_t>& data, const std::string& paths) {
    // Logged only when savePack reports success.
    if (savePack(data, paths)) logInfo("Saved Data to: " + backslashed(paths));
}

Routine LangGeneratorColouring::LoadObject() {
    const std::string current = language();
    // The menu's name is checked before it becomes part of a path.
    const std::string chosen = usableLanguage(this, current) ? current : std::string(kDefaultLanguage);
    const std::string pack =
        FileSystem::fileExists(packPath(chosen)) ? packName(chosen) : packName(kDefaultLanguage);
    BundleOpenResult opened = co_await BundleService::current().openFile(filepath + "vo/" + pack);
    if (!opened) {
        logWarning(std::string(kWho) + ": no pack: " + opened.error().message);
    } else {
        bundle = opened.value();
        co_await endOfFrame();
        Result<GameObject*> copy = bundle->loadObject(pack);
        if (copy)
            ACD_Tmp = copy.value();
        else
            logWarning(std::string(kWho) + ": " + copy.error().message);
        co_await nextFrame();
        // The clips are taken while the bundle is still open; it is unloaded one frame later.
        takeClips();
        co_await nextFrame();
        bundle->unload(true);
        bundle.reset();
    }
    refreshLabels(cnvs.get());
    finish();
}

void LangGeneratorColouring::takeClips() {
    const AudioClipData* clips = ACD_Tmp ? ACD_Tmp->getComponent<AudioClipData>() : nullptr;
    // Without a model list or a clip record every model keeps its present clip.
    if (!CM || !clips) return;
    // Bounds the index for both lists: with 10 models and 8 records, models 0 to 7 are visited and
    // 8 and 9 keep their clips.
    const size_t count = std::min(CM->Object3dList.size(), clips->VOData.size());
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<AudioClip>& title = clips->VOData[i].Title;
        Transform* model = CM->Object3dList[i].get();
        AudioSource* source = model ? model->gameObject().getComponent<AudioSource>() : nullptr;
        if (title && source) source->setClip(title);
    }
}

// Also called when no pack could be opened, so a failed load still frees the scene. The loaded
// object can go now, as takeClips has already run.
void LangGeneratorColouring::finish() {
    if (ACD_Tmp) destroy(ACD_Tmp.get());
    ACD_Tmp = nullptr;
    setActiveIfSet(load, false);
    setActiveIfSet(popup, false);
    GetUVMeshFromMarker::startReady = true;
    running_ = false;
}

void LangGeneratorColouring::update() {
    // Progress is written only between startLoad and finish, and only if a label is set.
    if (progress && running_) showPackProgress(*progress, loadFromServer);
}

void LangGeneratorColouring::describe(ClassBuilder<LangGeneratorColouring>& c) {
    c.field("popup", &LangGeneratorColouring::popup)
        .field("load", &LangGeneratorColouring::load)
        .field("listBtnLang", &LangGeneratorColouring::listBtnLang)
        .field("roudedObj", &LangGeneratorColouring::roudedObj)
        .field("ParentDummyObjBtn", &LangGeneratorColouring::ParentDummyObjBtn)
        .field("CM", &LangGeneratorColouring::CM)
        .field("cnvs", &LangGeneratorColouring::cnvs)
        .field("progress", &LangGeneratorColouring::progress)
        .method("actiPopup", &LangGeneratorColouring::actiPopup)
        .method("GetBtnLang", &LangGeneratorColouring::GetBtnLang)
        .method("GetButton", &LangGeneratorColouring::GetButton)
        .method("gantibahasa", &LangGeneratorColouring::gantibahasa)
        .method("closed", &LangGeneratorColouring::closed)
        .method("ResetLanguange", &LangGeneratorColouring::ResetLanguange);
}

}  // namespace brindle
