// Small scene behaviours that show and hide objects: a switch-off two seconds after each
// activation (OnActive), hiding other objects on activation (closeOther), a toggle (SetActiveModule),
// a binding target that does nothing (ObjectOff), and the gallery's return to the player view
// (backGallery).
#pragma once

#include <vector>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/routine.hpp"

namespace brindle {

// Each activation cancels a pending switch-off and schedules one two seconds later; the
// switch-off deactivates the object. (A routine stops when its object goes inactive, so a
// deactivation in between also drops the pending one.)
class OnActive : public Component {
  public:
    static constexpr float kOffSeconds = 2.0f;

    void Off();

    static void describe(ClassBuilder<OnActive>& c);

  protected:
    void onEnable() override;

  private:
    Routine offLater();
    RoutineHandle pending_;
};

// Each activation deactivates every set object of `gm`.
class closeOther : public Component {
  public:
    std::vector<Ref<GameObject>> gm;

    static void describe(ClassBuilder<closeOther>& c);

  protected:
    void onEnable() override;
};

// SetActiveToggle() inverts `isactive` and gives the object that active flag: on an active object
// whose flag starts false, the first call leaves it active, the second hides it.
class SetActiveModule : public Component {
  public:
    bool isactive = false;

    void SetActiveToggle();

    static void describe(ClassBuilder<SetActiveModule>& c);
};

// ThisOff() is a binding target with no effect.
class ObjectOff : public Component {
  public:
    void ThisOff() {}

    static void describe(ClassBuilder<ObjectOff>& c);
};

// ViewPlayer(): back from a gallery to its player view; hides element 0, shows elements 1 and 2,
// hides element 3 of `galleryMenu`.
class backGallery : public Component {
  public:
    std::vector<Ref<GameObject>> galleryMenu;

    void ViewPlayer();

    static void describe(ClassBuilder<backGallery>& c);
};

}  // namespace brindle
