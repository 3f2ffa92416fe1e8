#include "capture/share_ar_menu.hpp"

#include "base/log.hpp"
#include "capture/notice.hpp"
#include "capture/screenshot.hpp"
#include "platform/class_registry.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

void ShareARmenu::describe(ClassBuilder<ShareARmenu>& c) {
    c.field("notif", &ShareARmenu::notif)
        .field("notifText", &ShareARmenu::notifText)
        .method("sharescreenshootfcn", &ShareARmenu::sharescreenshootfcn);
}

Routine ShareARmenu::PostScreenshot() {
    Result<Async<bool>> commit = sendScreenToGallery();
    if (!commit) {
        logError("ShareARmenu: " + commit.error().message);
        co_return;
    }
    const bool saved = co_await commit.value();
    startRoutine(NotifController(saved));
}

Routine ShareARmenu::NotifController(bool ShowNotif) {
    co_await showNotice(notif, notifText, ShowNotif ? kSavedText : kFailedText, kNoticeSeconds);
}

}  // namespace brindle
