// The services the system's components call, behind interfaces: one slot per service in each
// engine, owning the backend in it. A fresh engine has a default in every slot, so headless runs
// and tests install only what they look at; the desktop application and player hand their
// backends in, tests their fakes. Nothing is shared between engines.
//
// Reaching a service: `Engine::current().services().web()`, or the service's own static
// `X::current()` (WebService::current(), AudioDevice::current(), ...), which reads the same slot
// of the current engine.
//
// Installing: one verb for every slot, `setX(backend)`. The slot owns the backend from then on and
// hands back the one it replaces (dropped at once when ignored); nullptr puts a fresh default
// back. Keep a reference first when the installer still talks to its backend:
//
//   auto routed = std::make_unique<testing::RoutedWebService>(engine);
//   testing::RoutedWebService& web = *routed;     // scripts the answers from here on
//   engine.services().setWeb(std::move(routed));
//
// A backend that uses objects of its installer must leave its slot before they go: the installer
// puts the default back (the desktop player does, before its OpenGL context goes), or declares
// those objects before the engine so that they outlive it (the application).
//
// The slots, with what a fresh engine has in each:
//   settings     MemorySettings: entries kept in memory for the run
//   files        a FileSystem on empty data folders
//   device       DeviceInfo's defaults (a value, edited in place)
//   permissions  GrantedPermissions: every permission granted
//   browser      RecordingBrowser: opened URLs are recorded, nothing opens
//   web          every request fails at once as a connection error
//   bundles      every open fails with an error naming what was asked for
//   rtl          the right-to-left shaper hands text back unchanged (and logs that once)
//   audio        ClockAudioDevice, advanced on the frame clock by the engine (Render phase)
//   graphics     CpuGraphicsDevice
//   images       a codec that refuses every picture (image_codec.hpp)
//   gallery      RecordingGallery: committed items are kept in memory and answered as saved
//   recorder     UnavailableScreenRecorder: every recording is refused
//   xr           RecordingXRSettings: any device name loads, the requests are kept in order
#pragma once

#include <memory>
#include <utility>

#include "platform/device.hpp"
#include "platform/file_system.hpp"
#include "platform/settings.hpp"

namespace brindle {

class AudioDevice;
class BundleService;
class Gallery;
class GraphicsDevice;
class ImageCodec;
class RtlShaper;
class ScreenRecorder;
class WebService;
class XRSettings;

class Services {
  public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    SettingsStore& settings() { return settings_.get(); }
    FileSystem& files() { return files_.get(); }
    DeviceInfo& device() { return device_; }
    Permissions& permissions() { return permissions_.get(); }
    Browser& browser() { return browser_.get(); }
    WebService& web() { return web_.get(); }
    BundleService& bundles() { return bundles_.get(); }
    RtlShaper& rtl() { return rtl_.get(); }
    AudioDevice& audio() { return audio_.get(); }
    GraphicsDevice& graphics() { return graphics_.get(); }
    ImageCodec& images() { return images_.get(); }
    Gallery& gallery() { return gallery_.get(); }
    ScreenRecorder& recorder() { return recorder_.get(); }
    XRSettings& xr() { return xr_.get(); }

    std::unique_ptr<SettingsStore> setSettings(std::unique_ptr<SettingsStore> settings);
    std::unique_ptr<FileSystem> setFiles(std::unique_ptr<FileSystem> files);
    std::unique_ptr<Permissions> setPermissions(std::unique_ptr<Permissions> permissions);
    std::unique_ptr<Browser> setBrowser(std::unique_ptr<Browser> browser);
    std::unique_ptr<WebService> setWeb(std::unique_ptr<WebService> web);
    std::unique_ptr<BundleService> setBundles(std::unique_ptr<BundleService> bundles);
    std::unique_ptr<RtlShaper> setRtl(std::unique_ptr<RtlShaper> rtl);
    std::unique_ptr<AudioDevice> setAudio(std::unique_ptr<AudioDevice> audio);
    std::unique_ptr<GraphicsDevice> setGraphics(std::unique_ptr<GraphicsDevice> graphics);
    std::unique_ptr<ImageCodec> setImages(std::unique_ptr<ImageCodec> images);
    std::unique_ptr<Gallery> setGallery(std::unique_ptr<Gallery> gallery);
    std::unique_ptr<ScreenRecorder> setRecorder(std::unique_ptr<ScreenRecorder> recorder);
    std::unique_ptr<XRSettings> setXr(std::unique_ptr<XRSettings> xr);

    // The defaults' own frame work, which the engine calls: while the default clock device is in
    // the audio slot, its voices play on by the frame's unscaled time.
    void advanceClockAudio(double unscaledSeconds);

  private:
    // A service's backend, or its default when none is installed.
    template <class Service>
    class Slot {
      public:
        using MakeDefault = std::unique_ptr<Service> (*)();
        explicit Slot(MakeDefault makeDefault) : makeDefault_(makeDefault), backend_(makeDefault()) {}

        Service& get() const { return *backend_; }
        bool holdsDefault() const { return holdsDefault_; }
        // The new backend is in place before the old one is handed back (and perhaps destroyed).
        std::unique_ptr<Service> set(std::unique_ptr<Service> backend) {
            holdsDefault_ = backend == nullptr;
            return std::exchange(backend_, holdsDefault_ ? makeDefault_() : std::move(backend));
        }

      private:
        MakeDefault makeDefault_;
        std::unique_ptr<Service> backend_;
        bool holdsDefault_ = true;
    };

    Slot<SettingsStore> settings_;
    Slot<FileSystem> files_;
    DeviceInfo device_;
    Slot<Permissions> permissions_;
    Slot<Browser> browser_;
    Slot<WebService> web_;
    Slot<BundleService> bundles_;
    Slot<RtlShaper> rtl_;
    Slot<AudioDevice> audio_;
    Slot<GraphicsDevice> graphics_;
    Slot<ImageCodec> images_;
    Slot<Gallery> gallery_;
    Slot<ScreenRecorder> recorder_;
    Slot<XRSettings> xr_;
};

}  // namespace brindle
