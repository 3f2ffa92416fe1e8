// The one way a link leaves the application for the system browser, with an optional gate for
// grown-ups, since the users are children.
//
// ParentalGate::openLink(address) opens only http and https addresses (anything else is logged and
// dropped). With the setting "parentalGate" at 0 or missing (the default) the address opens at
// once. With it at 1 the scene's gate asks first: its panel shows a sum of two numbers from 2 to 9
// and three answers; the right answer opens the address and closes the panel, a wrong one or
// Cancel closes it without opening anything. A scene without a gate opens nothing while the
// setting is on.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

class ParentalGate : public Component {
  public:
    static constexpr const char* SETTING_KEY = "parentalGate";
    static constexpr int kAnswerCount = 3;
    static constexpr int kSmallest = 2, kLargest = 9;

    // The gate of the current scene; reads null once its scene is gone.
    static inline Ref<ParentalGate> Current;

    Ref<GameObject> panel;
    Ref<ui::Text> question;
    std::vector<Ref<ui::Text>> answers;  // the labels of the answer buttons, kAnswerCount of them

    // Opens `address` in the system browser, through the gate when the setting asks for it.
    static void openLink(std::string_view address);
    static bool isWebAddress(std::string_view address);
    static bool enabled();

    // Shows the panel with a new sum for `address`.
    void ask(std::string address);
    // Bound to the answer buttons with their slot, 0 to kAnswerCount - 1.
    void Answer(int slot);
    void Cancel();

    // The sum being asked and the slot of its right answer.
    int first() const { return first_; }
    int second() const { return second_; }
    int rightSlot() const { return rightSlot_; }
    const std::string& pendingAddress() const { return pending_; }

    static void describe(ClassBuilder<ParentalGate>& c);

  protected:
    void awake() override { Current = this; }

  private:
    void close();

    std::minstd_rand random_{std::random_device{}()};
    std::string pending_;
    int first_ = 0, second_ = 0, rightSlot_ = 0;
    std::vector<int> shown_;
};

}  // namespace brindle
