// Runtime permissions of the start scene. Requests do not wait for the user's answer; the start
// sequence goes on whatever the answers are.
#pragma once

#include <functional>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class permission : public Component {
  public:
    static constexpr const char* kCamera = "android.permission.CAMERA";
    static constexpr const char* kWriteStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";

    // The live instance, set at creation; reads null once its scene is gone.
    static inline Ref<permission> instance;

    bool cameraRequested = false;
    bool writeRequested = false;
    bool microphoneRequested = false;

    // Asks for each of the three permissions not granted yet, in order, then calls `callback`.
    void CheckPermission(const std::function<void()>& callback = {});
    // Each asks whether or not it is granted already; the callback is not called.
    void RequestCameraPermission(const std::function<void()>& callback = {});
    void RequestWriteFilePermission(const std::function<void()>& callback = {});
    void RequestMicrophonePermission(const std::function<void()>& callback = {});
    void PermissionCheckDone(const std::function<void()>& callback = {});
    // Camera and storage granted (the microphone is not required).
    bool GetAllRequiredPermission();

    static void describe(ClassBuilder<permission>& c);

  protected:
    void awake() override { instance = this; }
};

}  // namespace brindle
