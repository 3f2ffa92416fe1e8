// The application: an engine with the desktop's services, the content folder, the scene list
// and the frame loop. `brindle` and `brindle play` both run on it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/image/image_codec.hpp"
#include "platform/asset_database.hpp"
#include "platform/engine.hpp"
#include "platform/scene_file.hpp"

namespace brindle {

struct AppOptions {
    std::string persistentFolder;  // default $XDG_DATA_HOME/brindle
    std::string cacheFolder;       // default $XDG_CACHE_HOME/brindle
    std::string dataPath;          // the folder holding StreamingAssets/
    std::string contentServer = "http://127.0.0.1:8787";
    std::string firstScene;  // default: build position 0
    double frameStep = 1.0 / 60.0;
    std::optional<double> runSeconds;  // headless: stop after this much scene time
    bool inMemorySettings = false;
};

// Reads the command line after the subcommand; false with `error` for a bad option.
bool parseAppOptions(const std::vector<std::string>& args, AppOptions& options,
                     std::vector<std::string>& rest, std::string& error);
std::string appOptionsHelp();

class Application {
  public:
    explicit Application(AppOptions options);
    ~Application();

    // Prepares folders, services and the scene list; false with a logged reason.
    bool start();
    void step() { engine_.step(options_.frameStep); }
    // Runs frames until the application quits (or the time limit of the options runs out).
    int runHeadless();

    Engine& engine() { return engine_; }
    AssetDatabase& assets() { return assets_; }
    const AppOptions& options() const { return options_; }
    std::string streamingAssets() const { return options_.dataPath + "/StreamingAssets"; }

  private:
    AppOptions options_;
    Engine engine_;
    AssetDatabase assets_;
    DesktopImageCodec imageCodec_;
    std::shared_ptr<FolderAssetSource> content_;
    std::unique_ptr<SceneFileLoader> loader_;
};

}  // namespace brindle
