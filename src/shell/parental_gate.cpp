/*
 * Links enter through the static openLink, which either opens them at once or hands them to the
 * current gate. There ask() keeps the address in pending_ and shows the question, and Answer() or
 * Cancel() ends it. A non-empty pending_ means that a question is open, so each one is settled at
 * most once.
 */
#include "shell/parental_gate.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/settings.hpp"

namespace brindle {

bool ParentalGate::isWebAddress(std::string_view address) {
    // The comparison is case-sensitive and looks at the prefix only.
    return address.starts_with("https://") || address.starts_with("http://");
}

bool ParentalGate::enabled() {
    // Only the exact value 1 turns the gate on.
    return SettingsStore::current().getInt(SETTING_KEY, 0) == 1;
}

void ParentalGate::openLink(std::string_view address) {
    if (!isWebAddress(address)) {
        logWarning("links: only http and https addresses open, not '" + std::string(address) + "'");
        return;
    }
    if (!enabled()) {
        Engine::current().services().browser().openUrl(address);
        return;
    }
    if (!Current) {
        logWarning("links: the parental gate is on and this scene has none; the link stays closed");
        return;
    }
    Current->ask(std::string(address));
}

void ParentalGate::ask(std::string address) {
    // A second call while a question is open replaces its address and its sum.
    pending_ = std::move(address);
    std::uniform_int_distribution<int> term(kSmallest, kLargest), slot(0, kAnswerCount - 1), off(1, 3);
    first_ = term(random_);
    second_ = term(random_);
    rightSlot_ = slot(random_);
    const int sum = first_ + second_;
    // Wrong answers near the right one, each different: one above, one below, further ones above.
    shown_.assign(kAnswerCount, sum);
    // All slots hold the sum now; the loop overwrites every one but rightSlot_. With sum 11,
    // rightSlot_ 2 and offsets 2 and 1, slot 0 gets 13 and slot 1 gets 10.
    int above = sum, below = sum;
    for (int i = 1; i < kAnswerCount; ++i) {
        const int wrong = i % 2 == 1 ? (above += off(random_)) : (below -= off(random_));
        shown_[static_cast<size_t>((rightSlot_ + i) % kAnswerCount)] = wrong;
    }
    if (question) question->setText(std::to_string(first_) + " + " + std::to_string(second_) + " = ?");
    for (size_t i = 0; i < answers.size() && i < shown_.size(); ++i)
        if (answers[i]) answers[i]->setText(std::to_string(shown_[i]));
    if (panel) panel->setActive(true);
}

void ParentalGate::Answer(int slot) {
    // Presses after the question was settled find nothing pending and do nothing.
    if (pending_.empty()) return;
    // The address must be taken out first, because close() clears pending_.
    const std::string address = std::move(pending_);
    close();
    if (slot == rightSlot_)
        Engine::current().services().browser().openUrl(address);
    else
        logInfo("links: a wrong answer at the parental gate; the link stays closed");
}

void ParentalGate::Cancel() {
    close();
}

void ParentalGate::close() {
    pending_.clear();
    if (panel) panel->setActive(false);
}

void ParentalGate::describe(ClassBuilder<ParentalGate>& c) {
    c.field("panel", &ParentalGate::panel)
        .field("question", &ParentalGate::question)
        .field("answers", &ParentalGate::answers)
        .method("Answer", &ParentalGate::Answer)
        .method("Cancel", &ParentalGate::Cancel);
}

}  // namespace brindle
