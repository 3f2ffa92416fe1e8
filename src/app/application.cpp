#include "app/application.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/stop_signal.hpp"
#include "app/system_classes.hpp"
#include "app/system_language.hpp"
#include "base/json/json_parse.hpp"
#include "base/log.hpp"
#include "desktop/bindings/browser/system_browser.hpp"
#include "desktop/bindings/bundle_service/desktop_bundle_service.hpp"
#include "desktop/bindings/gallery/desktop_gallery.hpp"
#include "desktop/bindings/player/audio_clip_loader.hpp"
#include "desktop/bindings/recording/desktop_screen_recorder.hpp"
#include "desktop/bindings/rtl/text_rtl_shaper.hpp"
#include "desktop/bindings/settings/sqlite_settings.hpp"
#include "desktop/bindings/tracking/register_tracking.hpp"
#include "desktop/bindings/web_service/desktop_web_service.hpp"
#include "platform/gallery.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/screen_recorder.hpp"
#include "remote/signed_url_settings.hpp"

#ifndef BRINDLE_DEFAULT_DATA_PATH
#define BRINDLE_DEFAULT_DATA_PATH "."
#endif
#ifndef BRINDLE_VERSION
#define BRINDLE_VERSION "0.0.0"
#endif

namespace brindle {

namespace {
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::string homeFolder() {
    return envOr("HOME", ".");
}
}  // namespace

std::string appOptionsHelp() {
    return "  --data DIR             persistent data folder (default $XDG_DATA_HOME/brindle)\n"
           "  --cache DIR            temporary cache folder (default $XDG_CACHE_HOME/brindle)\n"
           "  --app-data DIR         folder holding StreamingAssets/ (default: the build's)\n"
           "  --content-server URL   address of the signed-URL service and content store\n"
           "  --scene NAME           first scene (default: build position 0)\n"
           "  --seconds S            headless: stop after S seconds of scene time\n"
           "  --memory-settings      keep settings in memory only\n"
           "  --size WxH             the window's (or headless screen's) size (default 1280x720)\n"
           "  --window               open a window (default: when a display exists)\n"
           "  --headless             draw offscreen, on the virtual 1/60 s clock\n";
}

Status<> parseAppOptions(const std::vector<std::string>& args, AppOptions& o,
                         std::vector<std::string>& rest) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        bool given = true;  // false for an option that takes a value and has none
        std::string v;
        if (a == "--data") {
            given = value(o.persistentFolder);
        } else if (a == "--cache") {
            given = value(o.cacheFolder);
        } else if (a == "--app-data") {
            given = value(o.dataPath);
        } else if (a == "--content-server") {
            given = value(o.contentServer);
        } else if (a == "--scene") {
            given = value(o.firstScene);
        } else if (a == "--seconds") {
            given = value(v);
            if (given) {
                char* end = nullptr;
                double s = std::strtod(v.c_str(), &end);
                if (end == v.c_str() || *end || s < 0)
                    return Error{"--seconds takes a number of seconds, not '" + v + "'"};
                o.runSeconds = s;
            }
        } else if (a == "--size") {
            given = value(v);
            if (given) {
                int w = 0, h = 0;
                char trailing = 0;
                if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &trailing) != 2 || w < 16 || h < 16 ||
                    w > 8192 || h > 8192)
                    return Error{"--size takes WIDTHxHEIGHT in pixels (16 to 8192 each), not '" + v + "'"};
                o.width = w;
                o.height = h;
            }
        } else if (a == "--camera") {
            given = value(o.camera);
            o.cameraGiven = true;
        } else if (a == "--memory-settings") {
            o.inMemorySettings = true;
        } else if (a == "--window") {
            o.display = gl::WindowMode::Windowed;
        } else if (a == "--headless") {
            o.display = gl::WindowMode::Headless;
        } else if (a.rfind("--", 0) == 0) {
            return Error{"unknown option " + a};
        } else {
            rest.push_back(a);
        }
        if (!given) return Error{a + " needs a value"};
    }
    if (o.persistentFolder.empty())
        o.persistentFolder = envOr("XDG_DATA_HOME", homeFolder() + "/.local/share") + "/brindle";
    if (o.cacheFolder.empty()) o.cacheFolder = envOr("XDG_CACHE_HOME", homeFolder() + "/.cache") + "/brindle";
    if (o.dataPath.empty()) o.dataPath = envOr("BRINDLE_APP_DATA", BRINDLE_DEFAULT_DATA_PATH);
    return {};
}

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
    if (player_) player_->showNotice(*text, kNoticeSeconds);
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
    player_->setCameraStatus(text.value_or(""));
}

void Application::installServices() {
    Services& s = engine_.services();
    s.setBrowser(std::make_unique<SystemBrowser>());

    // The right-to-left shaper measures with the same fonts the labels are drawn with.
    auto fonts = text::FontLibrary::load();
    for (const auto& w : fonts.warnings) logWarning(w);
    if (fonts.library) {
        shaperFonts_ = std::move(fonts.library);
        s.setRtl(std::make_unique<TextRtlShaper>(*shaperFonts_));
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
    s.setFiles(std::make_unique<FileSystem>(folders));
    for (const std::string& dir : {folders.persistent, folders.temporaryCache})
        if (!FileSystem::createDirectory(dir)) {
            logError("cannot create the data folder '" + dir + "'");
            return false;
        }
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
    s.device().applicationVersion = BRINDLE_VERSION;
    s.device().deviceModel = "Linux desktop";

    registerSystemClasses(classes_);
    registerSystemAssetLoaders(assets_, imageCodec_);
    player::registerAudioClipLoader(assets_);
    installServices();
    texts_ = std::make_unique<InterfaceTexts>(streamingAssets());

    // Before the first scene loads: its components talk to the graphics and audio devices.
    if (auto made = player::DesktopPlayer::create(
            engine_, {.window = options_.display, .width = options_.width, .height = options_.height})) {
        player_ = std::move(made).value();
        s.setRecorder(std::make_unique<recording::DesktopScreenRecorder>(engine_, *player_));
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
        if (!loaded) logError(loaded.error().message);
        return loaded.ok();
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
    // Without a display that paces the swaps, frames come at most this often: a frame loop that
    // ran free would spend a whole core drawing frames nobody sees.
    const auto shortestFrame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    Clock::time_point last = Clock::now();
    while (!engine_.quitRequested() && !player_->closeRequested() && !stopSignalled()) {
        player_->pollEvents();
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        engine_.step(std::clamp(elapsed, 0.0, kLongestStep));
        if (!player_->pacedByDisplay()) std::this_thread::sleep_until(now + shortestFrame);
    }
    return 0;
}

}  // namespace brindle
