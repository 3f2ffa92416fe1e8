/*
 * Fills a label from the language's text file when its object becomes active. onEnable() starts a
 * routine that settles the language, waits for the file, looks up the key and sets the label. The
 * language is read anew on each run, so a changed setting takes effect at the next activation.
 */
#include "localisation/replace_ui.hpp"

#include "ar_cards/content_location.hpp"
#include "ar_cards/main_control.hpp"
#include "base/log.hpp"
#include "localisation/quillang_data.hpp"
#include "localisation/scene_languages.hpp"
#include "platform/class_registry.hpp"
#include "platform/file_system.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/scene.hpp"
#include "platform/ui_text.hpp"
#include "platform/web.hpp"

namespace brindle {

void ReplaceUI::onEnable() {
    startRoutine(ReplaceTextComponent());
}

void ReplaceUI::SetRTL(std::string_view value) {
    textTmpUi = RtlShaper::current().shape(value, RtlDigits::Contextual, true);
}

Routine ReplaceUI::ReplaceTextComponent() {
    const ContentLocation info = contentLocation(
        DeviceInfo::current().platform, FileSystem::current().folders().dataPath, "Resources/InfoData/");
    persistentpath = info.path;
    getpersistentpath = info.url;
    const std::string stored = storedLanguage(findObjectOfType<SceneLanguages>(true), "ReplaceUI");
    // Empty stands for no stored language and for a refused one alike; both fall back to the
    // default.
    _CurentLanguage = stored.empty() ? std::string(kDefaultLanguage) : stored;
    const WebResponse answer =
        co_await WebService::current().get(getpersistentpath + interfaceTextFileName(_CurentLanguage));
    if (!answer.isSuccess()) co_return;
    const auto file = parseQuillangDataJSON(answer.text());
    if (!file) {
        logWarning("ReplaceUI: " + interfaceTextFileName(_CurentLanguage) + ": " + file.error().message);
        co_return;
    }
    // `ui` points into `file`, which has to stay alive until the value is copied out.
    const QuillangItemList* ui = file.value().GetItem("ui");
    const std::optional<std::string> value = ui ? ui->GetValue(key) : std::nullopt;
    if (!value) co_return;
    // This is the text as read; for a right-to-left language SetRTL() replaces it with the shaped
    // form, and the label then gets both.
    textTmpUi = *value;
    const bool rightToLeft = MainControl::isRightToLeft(_CurentLanguage);
    if (rightToLeft) SetRTL(*value);
    auto* label = gameObject().getComponent<ui::Text>();
    if (label && rightToLeft)
        label->setRightToLeftText(*value, textTmpUi, RtlDigits::Contextual);
    else if (label)
        label->setText(textTmpUi);
}

void ReplaceUI::describe(ClassBuilder<ReplaceUI>& c) {
    c.field("key", &ReplaceUI::key);
}

}  // namespace brindle
