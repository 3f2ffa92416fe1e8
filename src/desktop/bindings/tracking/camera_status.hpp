// What the desktop camera tells the person in front of a scene that shows it: nothing while its
// picture comes and a target is found, a hint to point the camera at a card (or a page) once none
// has been found for a while, and why there is no picture when there is none. These are the
// camera's own words, not a scene's: the player draws them over whatever scene shows the camera.
#pragma once

namespace brindle::tracking {

enum class CameraStatus { Quiet, PointAtCard, PointAtPage, NoCamera, CameraFailed, CameraEnded };

// Where the camera of a scene with targets is, in one frame.
enum class CameraState { None, Starting, Running, Ended, Failed };

// What the scene's targets are printed on, for the hint's words.
enum class TargetKind { Cards, Pages };

// The hint's clock: a running camera that has found no target for kHintSeconds of real time asks
// to be pointed at one; a target found puts the hint away and starts the wait again.
class CameraStatusClock {
  public:
    static constexpr double kHintSeconds = 3.0;

    // One frame: `seconds` of real time went by; `targetFound` when a target of the scene is
    // tracked in this frame.
    CameraStatus advance(double seconds, CameraState state, bool targetFound, TargetKind kind);
    // A scene loaded: the wait starts again.
    void restart() { searching_ = 0.0; }

  private:
    double searching_ = 0.0;
};

}  // namespace brindle::tracking
