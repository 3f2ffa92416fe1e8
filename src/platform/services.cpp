#include "platform/services.hpp"

#include "platform/bundles.hpp"
#include "platform/clock_audio_device.hpp"
#include "platform/cpu_graphics_device.hpp"
#include "platform/gallery.hpp"
#include "platform/image_codec.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/screen_recorder.hpp"
#include "platform/web.hpp"
#include "platform/xr_settings.hpp"

namespace brindle {

namespace {

// The result is typed as the interface, so every instantiation has the factory form its slot
// takes. Default must be constructible without arguments and convert to Service.
template <class Service, class Default>
std::unique_ptr<Service> make() {
    return std::make_unique<Default>();
}

// Separate from make() because FileSystem is constructed from a DataFolders, here a default one.
std::unique_ptr<FileSystem> makeFiles() {
    return std::make_unique<FileSystem>(DataFolders{});
}

}  // namespace

// Factories are passed uncalled, as functions rather than finished objects; each must build the
// type its slot holds.
Services::Services()
    : settings_(make<SettingsStore, MemorySettings>),
      files_(makeFiles),
      permissions_(make<Permissions, GrantedPermissions>),
      browser_(make<Browser, RecordingBrowser>),
      web_(makeOfflineWebService),
      bundles_(makeRefusingBundleService),
      rtl_(makePassThroughShaper),
      audio_(make<AudioDevice, ClockAudioDevice>),
      graphics_(make<GraphicsDevice, CpuGraphicsDevice>),
      images_(makeRefusingImageCodec),
      gallery_(make<Gallery, RecordingGallery>),
      recorder_(make<ScreenRecorder, UnavailableScreenRecorder>),
      xr_(make<XRSettings, RecordingXRSettings>) {}

Services::~Services() = default;

// Ownership of the argument moves into the slot, and the pointer the slot hands back becomes the
// caller's. The other setters follow the same pattern.
std::unique_ptr<SettingsStore> Services::setSettings(std::unique_ptr<SettingsStore> settings) {
    return settings_.set(std::move(settings));
}
std::unique_ptr<FileSystem> Services::setFiles(std::unique_ptr<FileSystem> files) {
    return files_.set(std::move(files));
}
std::unique_ptr<Permissions> Services::setPermissions(std::unique_ptr<Permissions> permissions) {
    return permissions_.set(std::move(permissions));
}
std::unique_ptr<Browser> Services::setBrowser(std::unique_ptr<Browser> browser) {
    return browser_.set(std::move(browser));
}
std::unique_ptr<WebService> Services::setWeb(std::unique_ptr<WebService> web) {
    return web_.set(std::move(web));
}
std::unique_ptr<BundleService> Services::setBundles(std::unique_ptr<BundleService> bundles) {
    return bundles_.set(std::move(bundles));
}
std::unique_ptr<RtlShaper> Services::setRtl(std::unique_ptr<RtlShaper> rtl) {
    return rtl_.set(std::move(rtl));
}
std::unique_ptr<AudioDevice> Services::setAudio(std::unique_ptr<AudioDevice> audio) {
    return audio_.set(std::move(audio));
}
std::unique_ptr<GraphicsDevice> Services::setGraphics(std::unique_ptr<GraphicsDevice> graphics) {
    return graphics_.set(std::move(graphics));
}

std::unique_ptr<ImageCodec> Services::setImages(std::unique_ptr<ImageCodec> images) {
    return images_.set(std::move(images));
}
std::unique_ptr<Gallery> Services::setGallery(std::unique_ptr<Gallery> gallery) {
    return gallery_.set(std::move(gallery));
}
std::unique_ptr<ScreenRecorder> Services::setRecorder(std::unique_ptr<ScreenRecorder> recorder) {
    return recorder_.set(std::move(recorder));
}
std::unique_ptr<XRSettings> Services::setXr(std::unique_ptr<XRSettings> xr) {
    return xr_.set(std::move(xr));
}

// The holdsDefault test is what makes the downcast valid: the default audio factory builds a
// ClockAudioDevice, while an installed device may be of another type. For an installed device the
// call does nothing. Changing the default in the constructor means changing this cast too.
void Services::advanceClockAudio(double unscaledSeconds) {
    if (audio_.holdsDefault()) static_cast<ClockAudioDevice&>(audio_.get()).advance(unscaledSeconds);
}

}  // namespace brindle
