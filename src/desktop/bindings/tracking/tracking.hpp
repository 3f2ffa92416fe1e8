// Brindle's tracking integration: the vision library bound to the engine.
//
// What it is for: turning camera frames and the tracker's verdicts into what the scenes see — image
// targets found, lost and placed on the printed picture, an AR camera whose projection matches the
// real camera, and the live camera picture as a texture framed exactly as that camera's view.
//
// What it does not do: tracking itself (src/vision), drawing (the renderer draws the capture's
// background material or the texture given to onCameraTexture behind the AR camera's scene).
//
// How to use it, in this order:
//   1. registerTrackingClasses(classes) with the other class tables of the application;
//   2. auto session = startTracking(engine, options);   (tracking_session.hpp: camera, content folder)
//      or, for an application whose scenes come and go, SceneCamera (scene_camera.hpp), which runs
//      a session only while a scene with image targets is loaded;
//   3. step the engine; the session works in each frame's Events phase;
//   4. destroy the session before the engine.
// Tests and scenario scripts without a camera use scripted_tracking.hpp instead.
#pragma once

#include "desktop/bindings/tracking/camera_option.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "desktop/bindings/tracking/desk_sequences.hpp"
#include "desktop/bindings/tracking/register_tracking.hpp"
#include "desktop/bindings/tracking/scene_camera.hpp"
#include "desktop/bindings/tracking/scripted_tracking.hpp"
#include "desktop/bindings/tracking/tracking_session.hpp"
