/*
 * Puts text on a panel, shows it, waits, then hides it, testing the panel reference again after
 * waiting.
 */
#include "capture/notice.hpp"

#include "platform/ui_text.hpp"

namespace brindle {

Routine showNotice(Ref<GameObject> panel, Ref<ui::Text> label, std::string text, double seconds) {
    if (panel) panel->setActive(true);
    if (label) label->setText(std::move(text));
    co_await brindle::seconds(seconds);
    if (panel) panel->setActive(false);
}

}  // namespace brindle
