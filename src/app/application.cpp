#include "app/application.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/app_data_folder.hpp"
#include "app/stop_signal.hpp"
#include "app/system_classes.hpp"
#include "app/system_language.hpp"
#include "ar_cards/main_control.hpp"
#include "base/json/json_parse.hpp"
#include "base/log.hpp"
#include "base/version.hpp"
#include "desktop/bindings/browser/system_browser.hpp"
#include "desktop/bindings/bundle_service/desktop_bundle_service.hpp"
#include "desktop/bindings/gallery/desktop_gallery.hpp"
#include "desktop/bindings/player/audio_clip_loader.hpp"
#include "desktop/bindings/recording/desktop_screen_recorder.hpp"
#include "desktop/bindings/rtl/text_rtl_shaper.hpp"
#include "desktop/bindings/settings/sqlite_settings.hpp"
#include "desktop/bindings/tracking/register_tracking.hpp"
#include "desktop/bindings/web_service/desktop_web_service.hpp"
#include "desktop/bindings/xr/desktop_xr_settings.hpp"
#include "localisation/quillang_data.hpp"
#include "platform/gallery.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/screen_recorder.hpp"
#include "remote/signed_url_settings.hpp"

namespace brindle {

Application::Application(AppOptions options) : options_(std::move(options)) {}

namespace {
// The interface text that tells the player why nothing will be kept.
const char* noticeKey(SettingsStoreProblem problem) {
    switch (problem) {
        case SettingsStoreProblem::ReadOnly:
            return "settings_read_only";
        case SettingsStoreProblem::Full:
            return "settings_full";
        case SettingsStoreProblem::Damaged:
            break;
    }
    return "settings_damaged";
}

constexpr double kNoticeSeconds = 8.0;
}  // namespace

void Application::showSettingsNotice() {
    // In the locale's language: the chosen one is among the settings that could not be read.
    const std::string language = systemContentLanguage([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
    const std::optional<std::string> text = texts_->text(language, noticeKey(*settingsProblem_));
    if (!text) return;
    logWarning("notice: " + *text);
    if (player_) player_->showNotice(*text, kNoticeSeconds, MainControl::isRightToLeft(language));
}

namespace {
// The interface text of what the camera says; none when it says nothing.
const char* statusKey(tracking::CameraStatus status) {
    switch (status) {
        case tracking::CameraStatus::Quiet:
            break;
        case tracking::CameraStatus::PointAtCard:
            return "camera_point_card";
        case tracking::CameraStatus::PointAtPage:
            return "camera_point_page";
        case tracking::CameraStatus::NoCamera:
            return "camera_none";
        case tracking::CameraStatus::CameraFailed:
            return "camera_failed";
        case tracking::CameraStatus::CameraEnded:
            return "camera_ended";
    }
    return nullptr;
}

// Whether the scene file of that name has image targets, read before the scene loads so that its
// camera can open while it does (the scene's own objects tell once it has loaded).
bool sceneFileHasTargets(const std::string& streamingAssets, const std::string& scene) {
    const std::optional<std::string> text =
        FileSystem::readText(streamingAssets + "/scenes/" + scene + ".scene.json");
    return text && text->find("\"ImageTargetBehaviour\"") != std::string::npos;
}
}  // namespace

void Application::startTracking() {
    tracking::SceneCameraOptions o;
    o.tracking.camera = options_.camera;
    o.tracking.streamingAssets = streamingAssets();
    o.tracking.lockstep = options_.trackingLockstep;
    if (player_) {
        player::DesktopPlayer* p = player_.get();
        o.tracking.onCameraTexture = [p](Camera& camera, const std::shared_ptr<RenderTexture>& texture) {
            p->cameraBackgrounds().set(camera, texture);
        };
    }
    o.sceneHasTargets = [assets = streamingAssets()](const std::string& scene) {
        return sceneFileHasTargets(assets, scene);
    };
    // Scripted runs without a camera find their targets themselves; a run told to use none hears why.
    o.reportNoCamera = options_.camera == "none" && options_.cameraGiven;
    camera_ = std::make_unique<tracking::SceneCamera>(engine_, std::move(o));
    if (player_) statusHook_ = engine_.addHook(FramePhase::Render, [this] { showCameraStatus(); });
}

void Application::showCameraStatus() {
    const tracking::CameraStatus status = camera_->status();
    const std::string language =
        status == tracking::CameraStatus::Quiet ? std::string() : applicationTextLanguage(*texts_);
    if (status == shownStatus_ && language == shownStatusLanguage_) return;
    shownStatus_ = status;
    shownStatusLanguage_ = language;
    const char* key = statusKey(status);
    const std::optional<std::string> text = key ? texts_->text(language, key) : std::nullopt;
    if (text) logInfo("camera status: " + std::string(key));
    player_->setCameraStatus(text.value_or(""), MainControl::isRightToLeft(language));
}

void Application::installServices() {
    Services& s = engine_.services();
    s.setBrowser(std::make_unique<SystemBrowser>());

    // The right-to-left shaper measures with the fonts the labels are drawn with: the same library.
    auto fonts = text::FontLibrary::load();
    for (const auto& w : fonts.warnings) logWarning(w);
    if (fonts.library) {
        fonts_ = std::move(fonts.library);
        s.setRtl(std::make_unique<TextRtlShaper>(*fonts_));
    } else {
        logError("no fonts for right-to-left text: " + fonts.error);
    }

    s.setImages(std::make_unique<DesktopImageCodec>());
    auto web = std::make_unique<DesktopWebService>(engine_);
    web->setImageCodec(&imageCodec_);
    s.setWeb(std::move(web));
    s.setBundles(std::make_unique<DesktopBundleService>(assets_, classes_));
    s.setGallery(
        std::make_unique<gallery::DesktopGallery>(engine_, imageCodec_, gallery::currentUserFolders()));
    s.setXr(std::make_unique<DesktopXRSettings>());

    setContentServer(options_.contentServer);
    if (const char* key = std::getenv("BRINDLE_ACCESS_KEY"); key && *key) setSignedUrlAccessKey(key);
}
Application::~Application() {
    // The gallery stores what is still waiting, and the recorder lets go of the player, while
    // the engine and the player are whole.
    engine_.services().setGallery(nullptr);
    engine_.services().setRecorder(nullptr);
}

bool Application::start() {
    Services& s = engine_.services();
    DataFolders folders{options_.persistentFolder, streamingAssets(), options_.cacheFolder,
                        options_.dataPath};
    for (const std::string& dir : {folders.persistent, folders.temporaryCache})
        if (!FileSystem::createDirectory(dir)) {
            logError("cannot create the data folder '" + dir + "'");
            return false;
        }
    if (Result<std::string> own =
            componentDataPath(options_.dataPath, executableFolder(), folders.persistent)) {
        folders.dataPath = std::move(own).value();
    } else {
        logWarning(own.error().message + "; the components use the installed folder");
    }
    s.setFiles(std::make_unique<FileSystem>(folders));
    // A data folder that cannot keep the settings does not stop the run: it plays on the engine's
    // settings in memory, and nothing is written.
    if (!options_.inMemorySettings) {
        auto store = SqliteSettings::open(folders.persistent + "/settings.db");
        if (store) {
            s.setSettings(std::move(store).value());
        } else {
            settingsProblem_ = store.error().problem;
            logWarning(store.error().message + "; the settings are kept in memory for this run");
        }
    }
    s.device().applicationVersion = std::string(kProjectVersion);
    s.device().deviceModel = "Linux desktop";

    registerSystemClasses(classes_);
    registerSystemAssetLoaders(assets_, imageCodec_);
    player::registerAudioClipLoader(assets_);
    installServices();
    texts_ = std::make_unique<InterfaceTexts>(streamingAssets());

    // Before the first scene loads: its components talk to the graphics and audio devices.
    if (auto made = player::DesktopPlayer::create(engine_, {.window = options_.display,
                                                            .width = options_.width,
                                                            .height = options_.height,
                                                            .fonts = fonts_})) {
        player_ = std::move(made).value();
        s.setRecorder(std::make_unique<recording::DesktopScreenRecorder>(engine_, *player_));
        if (!options_.audioOut.empty())
            soundOut_ = std::make_unique<player::SoundFileRecorder>(engine_, *player_, options_.audioOut);
    } else {
        logError("nothing will be drawn or heard: " + made.error().message);
    }
    startTracking();
    if (settingsProblem_) showSettingsNotice();
    content_ = std::make_shared<FolderAssetSource>(streamingAssets());
    assets_.setDefaultSource(content_);
    loader_ = std::make_unique<SceneFileLoader>(classes_, assets_, *content_);

    auto listText = FileSystem::readText(streamingAssets() + "/scenes/build.json");
    if (!listText) {
        logError("no scene list at " + streamingAssets() + "/scenes/build.json");
        return false;
    }
    Result<nlohmann::json> parsed =
        parseJson(*listText, {.maxBytes = 1u << 20, .maxDepth = 8}, "scenes/build.json");
    if (!parsed) {
        logError(parsed.error().message);
        return false;
    }
    const nlohmann::json& list = parsed.value();
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
        logError("scenes/build.json: expected {\"scenes\": [names]}");
        return false;
    }
    std::vector<std::string> names;
    for (auto& n : list["scenes"])
        if (n.is_string()) names.push_back(n.get<std::string>());
    if (names.empty()) {
        logError("scenes/build.json lists no scene");
        return false;
    }
    engine_.scenes().setBuildList(names);
    engine_.scenes().setBuilder([this](Scene& scene) {
        auto loaded = loader_->loadSceneFile(scene, "scenes/" + scene.name() + ".scene.json");
        if (!loaded) {
            logError(loaded.error().message);
            return false;
        }
        logInfo("scene loaded: " + scene.name());
        return true;
    });
    std::string first = options_.firstScene.empty() ? names.front() : options_.firstScene;
    camera_->openFor(first);
    return engine_.scenes().loadNow(first);
}

void Application::step() {
    // A stop signal ends the run as a quit does, at this frame's boundary.
    if (stopSignalled()) engine_.requestQuit();
    if (player_) player_->pollEvents();
    engine_.step(options_.frameStep);
}

Status<> Application::finishRecordings() {
    return soundOut_ ? soundOut_->finish() : Status<>{};
}

int Application::run() {
    return player_ && !player_->headless() ? runWindow() : runHeadless();
}

int Application::runHeadless() {
    using Clock = std::chrono::steady_clock;
    double limit = options_.runSeconds.value_or(-1);
    // Frames keep pace with the wall clock, as the camera and the tracker behind it do; only the
    // scenario runner steps faster than real time.
    const Clock::time_point begin = Clock::now();
    while (!engine_.quitRequested()) {
        step();
        if (limit >= 0 && engine_.time().time >= limit) break;
        std::this_thread::sleep_until(begin +
                                      std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(engine_.time().unscaledTime)));
    }
    return 0;
}

int Application::runWindow() {
    using Clock = std::chrono::steady_clock;
    // A frame longer than this (a stall, a debugger stop) counts as this much, so timed waits and
    // animations do not jump.
    constexpr double kLongestStep = 0.25;
    // Without a display that paces the swaps, or when a frame was not shown (nothing changed),
    // frames come at most this often: a frame loop that ran free would spend a whole core on
    // frames nobody sees.
    const auto shortestFrame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    Clock::time_point last = Clock::now();
    while (!engine_.quitRequested() && !player_->closeRequested() && !stopSignalled()) {
        player_->pollEvents();
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        engine_.step(std::clamp(elapsed, 0.0, kLongestStep));
        if (!player_->pacedByDisplay() || !player_->presentedLastFrame())
            std::this_thread::sleep_until(now + shortestFrame);
    }
    return 0;
}

}  // namespace brindle
