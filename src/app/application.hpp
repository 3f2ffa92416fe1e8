// The application: an engine with the desktop's services, the content folder, the scene list
// and the frame loop. `brindle` and `brindle play` both run on it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/interface_texts.hpp"
#include "base/result.hpp"
#include "desktop/backends/text/font_library.hpp"
#include "desktop/bindings/image/image_codec.hpp"
#include "desktop/bindings/player/player.hpp"
#include "desktop/bindings/player/sound_file_recorder.hpp"
#include "desktop/bindings/settings/sqlite_settings.hpp"
#include "desktop/bindings/tracking/scene_camera.hpp"
#include "platform/asset_database.hpp"
#include "platform/engine.hpp"
#include "platform/scene_file.hpp"

namespace brindle {

class Application {
  public:
    explicit Application(AppOptions options);
    ~Application();

    // Prepares folders, services and the scene list; false with a logged reason.
    bool start();
    // One frame of the virtual 1/60 s step (headless runs and scenario scripts).
    void step();
    // In a window: frames of measured real time until the window closes or the application
    // quits. Headless: virtual steps until it quits or the time limit of the options runs out.
    int run();
    int runHeadless();
    int runWindow();
    // Ends the run's recordings (--audio-out), writing what they hold; an error says which
    // could not be written. Call once the last frame has run.
    Status<> finishRecordings();

    Engine& engine() { return engine_; }
    AssetDatabase& assets() { return assets_; }
    // The class tables scenes, prefabs and bundles are built with.
    ClassRegistry& classes() { return classes_; }
    // Pixels, sound and input; null when no OpenGL context could be had (then nothing is drawn).
    player::DesktopPlayer* player() { return player_.get(); }
    const AppOptions& options() const { return options_; }
    // Why the settings are in memory although the run asked for the data folder's; none when they
    // are kept there (or memory was asked for).
    std::optional<SettingsStoreProblem> settingsProblem() const { return settingsProblem_; }
    std::string streamingAssets() const { return options_.dataPath + "/StreamingAssets"; }

  private:
    void installServices();
    // Tells the player, over the scene, that the settings will not be kept, and why.
    void showSettingsNotice();
    // The camera of the scenes with image targets, and what the player says about it.
    void startTracking();
    void showCameraStatus();

    AppOptions options_;
    std::optional<SettingsStoreProblem> settingsProblem_;
    // The process registry; start() registers the system's classes into it.
    ClassRegistry& classes_ = ClassRegistry::instance();
    // What the services in the engine use (texture downloads decode with the codec, the bundle
    // service builds through the asset database, the right-to-left shaper measures with the
    // fonts): declared before the engine, so that it outlives the engine's scene and services.
    DesktopImageCodec imageCodec_;
    AssetDatabase assets_;
    std::shared_ptr<text::FontLibrary> fonts_;  // the shaper's and the player's
    Engine engine_;
    std::shared_ptr<FolderAssetSource> content_;
    std::unique_ptr<SceneFileLoader> loader_;
    std::unique_ptr<player::DesktopPlayer> player_;
    std::unique_ptr<player::SoundFileRecorder> soundOut_;  // after player_: written before it goes
    std::unique_ptr<InterfaceTexts> texts_;
    std::unique_ptr<tracking::SceneCamera> camera_;  // after player_: goes first
    HookSubscription statusHook_;
    tracking::CameraStatus shownStatus_ = tracking::CameraStatus::Quiet;
    std::string shownStatusLanguage_;
};

}  // namespace brindle
