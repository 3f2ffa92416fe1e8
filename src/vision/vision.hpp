// Brindle's vision library: camera sources, the virtual desk, and planar target tracking.
//
// What it is for: finding the printed cards and colouring pages in the camera image and reporting,
// per frame, which are tracked, where their corners are, their pose and their aspect ratio, along
// with the camera image itself. It has no engine dependency (OpenCV and the standard library
// only); the engine adapts `TrackerThread` snapshots into its found/lost events and camera texture.
//
// A colouring page is described as printed; once coloured in it is still found and followed by
// what stays as printed (its frame), so the database never needs the coloured version.
//
// What it does not do: rendering, lens-distortion calibration, non-planar objects.
//
// How to use it:
//   1. Build a `TargetDatabase` from the `PrintedTarget`s (picture, name, physical width). Poor
//      pictures fail the build with their rating (see target_rating.hpp).
//   2. Pick a `CameraSource`: `VideoCaptureSource::device/file`, `ImageFolderSource`, or the
//      `VirtualDesk` (synthetic, with ground truth).
//   3. Either call `Tracker::process(frame.rgb, frame.timestampSeconds)` yourself, or run a
//      `TrackerThread` and take its newest snapshot once per rendered frame.
//
// Conventions (pixels, corner order, camera and target frames) are in camera_model.hpp.
#pragma once

#include "vision/camera_model.hpp"
#include "vision/camera_source.hpp"
#include "vision/image_folder_source.hpp"
#include "vision/target_database.hpp"
#include "vision/target_rating.hpp"
#include "vision/tracker.hpp"
#include "vision/tracker_thread.hpp"
#include "vision/video_capture_source.hpp"
#include "vision/virtual_desk.hpp"
