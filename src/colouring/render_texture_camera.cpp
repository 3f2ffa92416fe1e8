/*
 * Makes the object's camera draw into a render texture shaped like the object and saves snapshots
 * of it as PNG files. start() finds the camera and builds the texture. MakeScreen() rebuilds it,
 * so a changed scale takes effect, and starts TakeScreen(), which waits for the frame to end,
 * copies the pixels and passes the encoded picture to saveImg(). CameraOutputTexture links these
 * steps, and screensPath is filled on the first snapshot and then reused.
 */
#include "colouring/render_texture_camera.hpp"

#include <cstdio>

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/file_system.hpp"
#include "platform/image_codec.hpp"

namespace brindle {

void RenderTextureCamera::start() {
    Render_Texture_Camera = gameObject().getComponent<Camera>();
    StartRenderingToTexture();
}

void RenderTextureCamera::StartRenderingToTexture() {
    const Vec3 scale = transform().lossyScale();
    const float resolution = static_cast<float>(TextureResolution);
    // The longer side gets the full resolution and the other is scaled down and truncated. With
    // 512, a scale of 4 by 3 gives 512 by 384, and 2 by 4 gives 256 by 512.
    if (scale.x >= scale.y) {
        TextureResolutionX = TextureResolution;
        TextureResolutionY = static_cast<int>(scale.y * resolution / scale.x);
    } else {
        TextureResolutionX = static_cast<int>(scale.x * resolution / scale.y);
        TextureResolutionY = TextureResolution;
    }
    if (CameraOutputTexture) {
        // The camera lets go of the old texture before it is released, so it is not left aiming at
        // a dead target.
        if (Render_Texture_Camera) Render_Texture_Camera->setTargetTexture(nullptr);
        CameraOutputTexture->release();
        CameraOutputTexture.reset();
    }
    CameraOutputTexture = makeAsset<RenderTexture>(TextureResolutionX, TextureResolutionY, 0);
    CameraOutputTexture->create();
    if (Render_Texture_Camera) Render_Texture_Camera->setTargetTexture(CameraOutputTexture);
    // The layer is taken from the parent before the mask is built from it; layer 8 gives the mask
    // 256. Without a parent the object keeps its own layer.
    if (Transform* parent = transform().parent()) gameObject().setLayer(parent->gameObject().layer());
    if (Render_Texture_Camera) Render_Texture_Camera->setCullingMask(1 << gameObject().layer());
}

void RenderTextureCamera::MakeScreen() {
    StartRenderingToTexture();
    if (screensPath.empty()) {
        screensPath = FileSystem::current().folders().temporaryCache;
        if (!FileSystem::createDirectory(screensPath))
            logError("cannot create the folder '" + screensPath + "'");
    }
    startRoutine(TakeScreen());
}

Routine RenderTextureCamera::TakeScreen() {
    // MakeScreen() has just replaced the texture, so the camera must draw a frame before there is
    // a picture to read.
    co_await endOfFrame();
    // Fetched after the wait, so a rebuild in the meantime yields the current texture and not the
    // released one.
    const std::shared_ptr<RenderTexture> output = CameraOutputTexture;
    if (!output) co_return;
    auto picture = makeAsset<Texture2D>(output->width(), output->height(), TextureFormat::RGBA32);
    // readPixels() copies from the active render texture, so the output is made active just for
    // that call.
    RenderTexture::setActive(output);
    picture->readPixels({0, 0, static_cast<float>(output->width()), static_cast<float>(output->height())}, 0,
                        0);
    RenderTexture::setActive(nullptr);
    picture->apply();
    saveImg(picture->encodeToPng(ImageCodec::current()));
}

std::string RenderTextureCamera::snapshotName(const std::tm& t) {
    char name[40];
    // tm_mon counts from 0, hence the added 1.
    std::snprintf(name, sizeof name, "screen_%02d_%02d_%02d_%02d_%02d.png", t.tm_mday, t.tm_mon + 1,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

std::string RenderTextureCamera::saveImg(const std::vector<uint8_t>& imgPng) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, where localtime would use a shared static one.
    localtime_r(&now, &local);
    const std::string path = screensPath + "/" + snapshotName(local);
    logInfo("write to " + path);
    if (!FileSystem::writeBytes(path, imgPng)) logError("RenderTextureCamera: cannot write '" + path + "'");
    return path;
}

void RenderTextureCamera::describe(ClassBuilder<RenderTextureCamera>& c) {
    c.field("TextureResolution", &RenderTextureCamera::TextureResolution)
        .method("MakeScreen", &RenderTextureCamera::MakeScreen);
}

}  // namespace brindle
