/*
 * Both buttons lead into the same coroutine, which requests the gallery save, waits for the
 * answer, logs it and then starts the notice coroutine. A capture that cannot start ends with an
 * error in the log and shows no notice.
 */
#include "capture/share_coloring_ar.hpp"

#include "base/log.hpp"
#include "capture/notice.hpp"
#include "capture/screenshot.hpp"
#include "platform/audio_source.hpp"
#include "platform/class_registry.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

void ShareColoringAR::describe(ClassBuilder<ShareColoringAR>& c) {
    c.field("notif", &ShareColoringAR::notif)
        .field("notifText", &ShareColoringAR::notifText)
        .method("screenShootFunction", &ShareColoringAR::screenShootFunction)
        .method("screenshootcoloring", &ShareColoringAR::screenshootcoloring);
}

void ShareColoringAR::screenShootFunction(AudioSource* audioData) {
    // The sound is optional: with a null source the capture still starts.
    if (audioData) audioData->play();
    startRoutine(PostScreenshot());
}

Routine ShareColoringAR::PostScreenshot() {
    Result<Async<bool>> commit = sendScreenToGallery();
    if (!commit) {
        logError("ShareColoringAR: " + commit.error().message);
        co_return;
    }
    const bool saved = co_await commit.value();
    // Only an answer from the gallery reaches this line; a refused capture has already returned
    // above.
    logInfo(saved ? "SHOW SAVED" : "SHOW FAILED");
    startRoutine(NotifController(saved));
}

Routine ShareColoringAR::NotifController(bool ShowNotif) {
    co_await showNotice(notif, notifText, ShowNotif ? kSavedText : kFailedText, kNoticeSeconds);
}

}  // namespace brindle
