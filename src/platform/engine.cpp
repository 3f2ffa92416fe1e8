#include "platform/engine.hpp"

#include <algorithm>
#include <cassert>

#include "platform/call_boundary.hpp"
#include "platform/log.hpp"

namespace brindle {

namespace {
Engine* gCurrent = nullptr;

const char* phaseName(FramePhase phase) {
    return phase == FramePhase::Events ? "events" : phase == FramePhase::Render ? "render" : "frame end";
}
}  // namespace

// ---- Services ---------------------------------------------------------------------------------

Services::Services()
    : settings_(std::make_unique<MemorySettings>()),
      files_(std::make_unique<FileSystem>(DataFolders{})),
      permissions_(std::make_unique<GrantedPermissions>()),
      browser_(std::make_unique<RecordingBrowser>()) {}

Services::~Services() = default;

// ---- Time and screen --------------------------------------------------------------------------

void Time::State::advance(double unscaledStep) {
    unscaledDeltaTime = static_cast<float>(unscaledStep);
    deltaTime = static_cast<float>(unscaledStep * timeScale);
    unscaledTime += unscaledStep;
    time += unscaledStep * timeScale;
    ++frame;
}

double Time::time() {
    return Engine::current().time().time;
}
float Time::deltaTime() {
    return Engine::current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::current().time().unscaledDeltaTime;
}
double Time::unscaledTime() {
    return Engine::current().time().unscaledTime;
}
double Time::timeSinceSceneLoad() {
    auto& t = Engine::current().time();
    return t.time - t.sceneStartTime;
}
uint64_t Time::frameCount() {
    return Engine::current().time().frame;
}
float Time::timeScale() {
    return Engine::current().time().timeScale;
}
void Time::setTimeScale(float scale) {
    Engine::current().time().timeScale = std::max(0.0f, scale);
}

int Screen::width() {
    return Engine::current().screen().width;
}
int Screen::height() {
    return Engine::current().screen().height;
}
ScreenOrientation Screen::orientation() {
    return Engine::current().screen().orientation;
}
float Screen::dpi() {
    return Engine::current().screen().dpi;
}

namespace detail {
double currentTime() {
    return Engine::current().time().time;
}
uint64_t currentFrame() {
    return Engine::current().time().frame;
}
}  // namespace detail

// ---- Scene manager ----------------------------------------------------------------------------

SceneManager::SceneManager() : current_(std::make_unique<Scene>("", -1)) {}
SceneManager::~SceneManager() = default;

void SceneManager::loadScene(std::string_view name) {
    Engine::current().scenes().requestLoad(name);
}
void SceneManager::loadScene(int buildIndex) {
    Engine::current().scenes().requestLoad(buildIndex);
}

int SceneManager::buildIndexOf(std::string_view name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

void SceneManager::requestLoad(std::string_view name) {
    pending_ = std::string(name);
}

void SceneManager::requestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        logError("no scene at build position " + std::to_string(buildIndex));
        return;
    }
    pending_ = buildList_[static_cast<size_t>(buildIndex)];
}

bool SceneManager::loadNow(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        logError("scene '" + name + "' is not in the build's scene list");
        return false;
    }
    auto next = std::make_unique<Scene>(name, index);
    next->beginBuilding();
    if (builder_ && !builder_(*next)) {
        logError("scene '" + name + "' could not be built; staying in '" + current_->name() + "'");
        return false;
    }
    // The old scene unloads (onDisable/onDestroy) after the new one is built and before it wakes.
    std::swap(current_, next);
    next.reset();
    ++loadCount_;
    if (Engine* e = Engine::currentOrNull()) e->time().sceneStartTime = e->time().time;
    current_->activateLoaded();
    return true;
}

void SceneManager::applyPendingLoad() {
    if (!pending_) return;
    std::string name = std::move(*pending_);
    pending_.reset();
    loadNow(name);
}

// ---- Engine -----------------------------------------------------------------------------------

Engine::Engine() : previous_(gCurrent), scenes_(std::make_unique<SceneManager>()) {
    gCurrent = this;
}

Engine::~Engine() {
    // Unload the scene while this engine is still current, so that onDestroy can reach it.
    gCurrent = this;
    scenes_.reset();
    gCurrent = previous_;
}

Engine& Engine::current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

Engine* Engine::currentOrNull() {
    return gCurrent;
}

int Engine::addHook(FramePhase phase, Hook hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Engine::removeHook(int id) {
    std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

void Engine::runHooks(FramePhase phase) {
    // Hooks may remove themselves; iterate over a copy.
    auto hooks = hooks_;
    for (auto& h : hooks) {
        if (h.phase != phase) continue;
        detail::callAtBoundary(
            h.hook, [&] { return std::string(phaseName(h.phase)) + " frame hook " + std::to_string(h.id); });
    }
}

void Engine::runInterfacePasses(const std::vector<InputEvent>& events) {
    Scene& scene = scenes_->current();
    auto toGui = [this](Vec2 p) { return Vec2{p.x, static_cast<float>(screen_.height) - p.y}; };
    gui_.beginPass({Gui::EventType::Layout, {}, {}});
    scene.runGUI();
    gui_.endPass();
    for (const InputEvent& e : events) {
        Gui::Event ge;
        if (e.kind == InputEvent::Kind::TouchDown && e.fingerId == 0) {
            ge = {Gui::EventType::MouseDown, toGui(e.position), {}};
        } else if (e.kind == InputEvent::Kind::TouchUp && e.fingerId == 0) {
            ge = {Gui::EventType::MouseUp, toGui(e.position), {}};
        } else if (e.kind == InputEvent::Kind::KeyDown) {
            ge = {Gui::EventType::KeyDown, {}, e.key};
        } else {
            continue;
        }
        gui_.beginPass(std::move(ge));
        scene.runGUI();
        gui_.endPass();
    }
    gui_.beginPass({Gui::EventType::Repaint, {}, {}});
    scene.runGUI();
    gui_.endPass();
}

void Engine::step(double dt) {
    Engine* outer = gCurrent;
    gCurrent = this;
    time_.advance(dt);
    auto events = input_.beginFrame();
    runHooks(FramePhase::Events);
    scenes_->current().runStarts();
    scenes_->current().runUpdates();
    routines_.resumeWaits(time_.time, time_.frame);
    runInterfacePasses(events);
    runHooks(FramePhase::Render);
    routines_.resumeEndOfFrame(time_.frame);
    scenes_->current().processDestroys();
    scenes_->applyPendingLoad();
    runHooks(FramePhase::FrameEnd);
    gCurrent = outer;
}

void quitApplication() {
    Engine::current().requestQuit();
}

}  // namespace brindle
