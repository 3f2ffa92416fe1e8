/*
 * Wraps the platform's permission service for scene bindings and for the splash scene, which calls
 * CheckPermission. The three flags record that a single request method ran, not that the user
 * agreed; CheckPermission leaves them untouched.
 */
#include "shell/permission.hpp"

#include "platform/class_registry.hpp"
#include "platform/engine.hpp"

namespace brindle {

namespace {
Permissions& platformPermissions() {
    return Engine::current().services().permissions();
}
}  // namespace

void permission::describe(ClassBuilder<permission>& c) {
    // The request methods take a callback parameter, so lambdas without one are registered; the
    // default empty callback is used.
    c.action("RequestCameraPermission", [](permission& p) { p.RequestCameraPermission(); })
        .action("RequestWriteFilePermission", [](permission& p) { p.RequestWriteFilePermission(); })
        .action("RequestMicrophonePermission", [](permission& p) { p.RequestMicrophonePermission(); });
}

void permission::CheckPermission(const std::function<void()>& callback) {
    for (const char* name : {kCamera, kWriteStorage, kMicrophone})
        if (!platformPermissions().hasPermission(name)) platformPermissions().requestPermission(name);
    // Runs right after the requests are issued, so the callback must not assume that anything was
    // granted; an empty one is skipped.
    if (callback) callback();
}

void permission::RequestCameraPermission(const std::function<void()>&) {
    cameraRequested = true;
    platformPermissions().requestPermission(kCamera);
}

void permission::RequestWriteFilePermission(const std::function<void()>&) {
    writeRequested = true;
    platformPermissions().requestPermission(kWriteStorage);
}

void permission::RequestMicrophonePermission(const std::function<void()>&) {
    microphoneRequested = true;
    platformPermissions().requestPermission(kMicrophone);
}

void permission::PermissionCheckDone(const std::function<void()>& callback) {
    if (callback) callback();
}

bool permission::GetAllRequiredPermission() {
    // Storage is queried only once the camera is granted.
    if (!platformPermissions().hasPermission(kCamera)) return false;
    return platformPermissions().hasPermission(kWriteStorage);
}

}  // namespace brindle
