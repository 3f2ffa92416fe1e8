// Content bundles: archives of prefabs and their assets (language voice packs, stories), opened
// from a URL, a file or bytes, as a service routines await.
//
//   BundleOpenResult opened = co_await BundleService::current().openUrl(fileLoc + "vo/english_vo");
//   if (!opened) { logWarning(opened.error().message); co_return; }
//   Result<GameObject*> copy = opened.value()->loadObject("english_vo");  // built in the scene, active
//   ... take the clips from copy.value()'s components ...
//   opened.value()->unload(true);                                    // what was taken stays alive
//
// Opening reads and verifies the whole archive (sizes, checksums, limits); a damaged bundle gives
// an error naming the bundle and the entry at fault, never a crash. loadObject() builds the
// object the manifest names through the scene-file loader, with its asset paths resolved inside
// the bundle; only registered component classes can appear, so nothing in a bundle is ever run.
// unload() drops the archive's bytes; the objects and assets taken from it stay alive unless
// `keepLoaded` is false, which also destroys the objects built from it (at the end of the frame).
//
// Await the answer into a value (BundleOpenResult r = co_await ...): the answer lives in the
// request, which a temporary does not keep alive.
//
// What is installed: the bundles slot of the current engine's Services, which current() reads
// (the desktop's service, on the archive reader); a fresh engine has one that fails every open
// with an error.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/routine.hpp"

namespace brindle {

class GameObject;
class Transform;

class ContentBundle {
  public:
    virtual ~ContentBundle() = default;

    // The bundle's name from its manifest ("english_vo").
    virtual const std::string& name() const = 0;
    virtual std::vector<std::string> objectNames() const = 0;
    // False once unloaded.
    virtual bool isLoaded() const = 0;
    // Builds the object named `objectName` in the current scene (under `parent`, else at the
    // root) and activates it; the error says why it cannot.
    virtual Result<GameObject*> loadObject(std::string_view objectName, Transform* parent = nullptr) = 0;
    virtual void unload(bool keepLoaded) = 0;
};

// An opened bundle (never null), or why it could not be opened.
using BundleOpenResult = Result<std::shared_ptr<ContentBundle>>;

class BundleService {
  public:
    virtual ~BundleService() = default;

    // Downloads through the web service ("file://" and "jar:file://" URLs included), then opens.
    virtual Async<BundleOpenResult> openUrl(const std::string& url,
                                            std::chrono::milliseconds timeLimit = {}) = 0;
    virtual Async<BundleOpenResult> openFile(const std::string& path) = 0;
    // `label` names the bytes in errors.
    virtual Async<BundleOpenResult> openBytes(std::vector<std::uint8_t> bytes, const std::string& label) = 0;

    // The current engine's service (Services::bundles()).
    static BundleService& current();
};

// The default of a fresh engine: every open fails with an error naming what was asked for.
std::unique_ptr<BundleService> makeRefusingBundleService();

}  // namespace brindle
