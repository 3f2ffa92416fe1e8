/*
 * Turns the screen orientation into two flips and a quarter turn for the capture component on the
 * same object. Start copies the capture's present settings; update works out new ones on a turn
 * and passes them on only if they differ from the values held at the top of that call.
 */
#include "shell/device_orientation.hpp"

#include "base/log.hpp"
#include "platform/camera_region_capture.hpp"
#include "platform/class_registry.hpp"
#include "platform/game_object.hpp"

namespace brindle {

void DeviceOrientation::describe(ClassBuilder<DeviceOrientation>& c) {
    c.field("FrontCamera", &DeviceOrientation::FrontCamera);
}

// Null when the component is absent, so callers check; update asks only after a change, which
// keeps the error from being logged every frame.
CameraRegionCapture* DeviceOrientation::capture() {
    CameraRegionCapture* found = gameObject().getComponent<CameraRegionCapture>();
    if (!found)
        logError("DeviceOrientation on '" + gameObject().path() + "' has no camera-region capture beside it");
    return found;
}

void DeviceOrientation::start() {
    if (CameraRegionCapture* c = capture()) {
        FlipX = c->flipX;
        FlipY = c->flipY;
        Rotate90 = c->rotate90;
    }
    Orient = Screen::orientation();
}

void DeviceOrientation::update() {
    // Taken before the block below changes the values; taken later, the comparison would find no
    // difference.
    FlipX_check = FlipX;
    FlipY_check = FlipY;
    Rotate90_check = Rotate90;
    const ScreenOrientation now = Screen::orientation();
    // Init lets the first update through although start has already recorded the same orientation.
    if (now != Orient || !Init) {
        if (!FrontCamera) {
            // The back camera's sensor is mounted for landscape left; each orientation undoes that.
            struct Turn {
                bool flipX, flipY, rotate90;
            };
            const Turn turn = now == ScreenOrientation::LandscapeRight  ? Turn{true, false, false}
                              : now == ScreenOrientation::LandscapeLeft ? Turn{false, true, false}
                              : now == ScreenOrientation::Portrait      ? Turn{true, true, true}
                                                                        : Turn{false, false, true};
            FlipX = turn.flipX;
            FlipY = turn.flipY;
            Rotate90 = turn.rotate90;
        }
        Orient = now;
        Init = true;
    }
    // From {false, true, false} to portrait's {true, true, true}, FlipX and Rotate90 differ, so
    // the capture is updated.
    if (FlipX == FlipX_check && FlipY == FlipY_check && Rotate90 == Rotate90_check) return;
    CameraRegionCapture* c = capture();
    if (!c) return;
    c->flipX = FlipX;
    c->flipY = FlipY;
    c->rotate90 = Rotate90;
    if (!CustomBackgroundMaterial) CustomBackgroundMaterial = c->backgroundMaterial();
    if (CustomBackgroundMaterial) c->startRoutine(c->rebuildTextures());
}

}  // namespace brindle
