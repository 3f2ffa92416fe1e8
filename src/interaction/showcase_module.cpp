/*
 * Steps an index through parallel lists of templates, tap flags and pictures, and rebuilds the
 * shown object at each step. start(), NextObject() and PrevObject() set posObject first and then
 * call CheckAvailableTap() and CreateObject(), which read their lists at that index;
 * carouselReady() makes sure the lists are long enough. Apart from this, update() picks pinch() or
 * drag() by the number of touches and works on objEdit, whichever template is current.
 */
#include "interaction/showcase_module.hpp"

#include "ar_cards/main_control.hpp"
#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/input.hpp"
#include "platform/scene_file.hpp"
#include "platform/screen.hpp"
#include "platform/transform.hpp"
#include "shell/parental_gate.hpp"
#include "shell/scene_links.hpp"
#include "shell/touch_pinch.hpp"

namespace brindle {

namespace {
// Tests the sign before the cast, so a negative index is refused without relying on its unsigned
// value; a size of 3 accepts 0 to 2.
bool inRange(size_t size, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < size;
}
}  // namespace

// The template list sets the required length, and the other lists may be longer. With 3 templates,
// 3 flags, 3 link pictures and 2 title pictures the answer is false.
bool ShowcaseModule::carouselReady() const {
    const size_t n = ObjectCreate.size();
    return n > 0 && istapavailables.size() >= n && buttonImage.size() >= n && titleImage.size() >= n;
}

void ShowcaseModule::playClick() const {
    if (MC) MC->playClick();
}

void ShowcaseModule::start() {
    GameObject* controller = GameObject::find("MainControl");
    // Without the controller object MC stays null, which only silences the clicks, as playClick()
    // tests it.
    MC = controller ? controller->getComponent<MainControl>() : nullptr;
    if (!carouselReady()) {
        logError("ShowcaseModule '" + gameObject().path() +
                 "': needs templates and as many tap flags, link and title pictures");
        return;
    }
    if (titleHeader) titleHeader->setSprite(titleImage.front());
    if (btnLink) btnLink->setSprite(buttonImage.front());
    posObject = 0;
    CheckAvailableTap(0);
    CreateObject();
}

// An index outside the flag list leaves the hint as it was.
void ShowcaseModule::CheckAvailableTap(int id) {
    playClick();
    if (inRange(istapavailables.size(), id) && UITap)
        UITap->setActive(istapavailables[static_cast<size_t>(id)]);
}

void ShowcaseModule::CreateObject() {
    if (!carouselReady() || !ParentObject) return;
    // Only child 0 is removed, so ParentObject is expected to hold nothing but the current copy.
    // Old and new copy are both its children until the frame ends.
    if (ParentObject->childCount() > 0) destroy(ParentObject->child(0).gameObject());
    // Relies on posObject lying within the template list, where start() and the stepping methods
    // put it.
    const Ref<GameObject>& original = ObjectCreate[static_cast<size_t>(posObject)];
    if (GameObject* copy =
            original ? instantiate(ClassRegistry::instance(), *original, ParentObject.get()) : nullptr) {
        // Resets the copy so that it sits at the parent's origin, whatever placement its template
        // has.
        copy->transform().setLocalScale({1, 1, 1});
        copy->transform().setLocalEulerAngles({0, 0, 0});
        copy->transform().setLocalPosition({0, 0, 0});
    }
    // The pictures follow the index even when the template is unset and no copy was made.
    if (btnLink) btnLink->setSprite(buttonImage[static_cast<size_t>(posObject)]);
    if (titleHeader) titleHeader->setSprite(titleImage[static_cast<size_t>(posObject)]);
}

void ShowcaseModule::NextObject() {
    playClick();
    if (!carouselReady()) return;
    const auto last = static_cast<int32_t>(ObjectCreate.size()) - 1;
    // With 3 templates, index 2 is the last and goes back to 0.
    posObject = posObject >= last ? 0 : posObject + 1;
    CheckAvailableTap(posObject);
    CreateObject();
}

void ShowcaseModule::PrevObject() {
    playClick();
    if (!carouselReady()) return;
    const auto last = static_cast<int32_t>(ObjectCreate.size()) - 1;
    // With 3 templates, index 0 goes to 2. A single template stays at 0 and is created anew.
    posObject = posObject <= 0 ? last : posObject - 1;
    CheckAvailableTap(posObject);
    CreateObject();
}

// Does without carouselReady(), as only the template list is read. An index outside it, an unset
// template and a template without the component all end in the same warning.
void ShowcaseModule::OpenLink() {
    GameObject* original = inRange(ObjectCreate.size(), posObject)
                               ? ObjectCreate[static_cast<size_t>(posObject)].get()
                               : nullptr;
    const auto* link = original ? original->getComponent<objectLink>() : nullptr;
    if (!link) {
        logWarning("ShowcaseModule: the current template carries no objectLink");
        return;
    }
    ParentalGate::openLink(link->linkStore);
}

void ShowcaseModule::pinch() {
    const float width = static_cast<float>(Screen::width());
    if (!objEdit || width <= 0) return;
    // Dividing by the width makes the zoom depend on the share of the screen covered, not on
    // pixels: closing by 108 pixels on a width of 1080 gives 0.5, so a scale of 1.5 becomes 1.
    const float d = pinchClosing(Input::getTouch(0), Input::getTouch(1)) / width * kPinchWidths;
    objEdit->setLocalScale(objEdit->localScale() - Vec3{d, d, d});
    if (objEdit->localScale().x < minsize)
        objEdit->setLocalScale({minsize, minsize, minsize});
    else if (objEdit->localScale().x > maxsize)
        objEdit->setLocalScale({maxsize, maxsize, maxsize});
}

void ShowcaseModule::drag() {
    const Touch touch = Input::getTouch(0);
    jarakMove = 0;
    // The first frame of a drag takes the finger's own position as the start, so its movement is
    // not measured from where an earlier finger was lifted.
    if (!singleTouch) {
        singleTouch = true;
        TouchBegin = touch.position.x;
    }
    if (touch.phase == TouchPhase::Moved) {
        // A move from x 100 to 120 gives 10, which turns the object by -10 degrees.
        jarakMove = (touch.position.x - TouchBegin) * kDegreesPerPixel;
        TouchBegin = touch.position.x;
        if (objEdit) {
            switch (axis) {
                case Axis::x:
                    objEdit->rotate({-jarakMove, 0, 0});
                    break;
                case Axis::y:
                    objEdit->rotate({0, -jarakMove, 0});
                    break;
                case Axis::z:
                    objEdit->rotate({0, 0, -jarakMove});
                    break;
            }
        }
    }
    // Lets the next finger take a new start position.
    if (touch.phase == TouchPhase::Ended) singleTouch = false;
}

void ShowcaseModule::update() {
    if (Input::touchCount() == 2) pinch();
    if (Input::touchCount() == 1) drag();
    if (objEdit && Input::getKey("r")) objEdit->rotate({0, 0, -kKeyDegrees});
    if (objEdit && Input::getKey("t")) objEdit->rotate({0, 0, kKeyDegrees});
}

void ShowcaseModule::describe(ClassBuilder<ShowcaseModule>& c) {
    c.field("ObjectCreate", &ShowcaseModule::ObjectCreate)
        .field("istapavailables", &ShowcaseModule::istapavailables)
        .field("buttonImage", &ShowcaseModule::buttonImage)
        .field("titleImage", &ShowcaseModule::titleImage)
        .field("ParentObject", &ShowcaseModule::ParentObject)
        .field("objEdit", &ShowcaseModule::objEdit)
        .field("axis", &ShowcaseModule::axis)
        .field("minsize", &ShowcaseModule::minsize)
        .field("maxsize", &ShowcaseModule::maxsize)
        .field("UITap", &ShowcaseModule::UITap)
        .field("btnLink", &ShowcaseModule::btnLink)
        .field("titleHeader", &ShowcaseModule::titleHeader)
        .method("NextObject", &ShowcaseModule::NextObject)
        .method("PrevObject", &ShowcaseModule::PrevObject)
        .method("OpenLink", &ShowcaseModule::OpenLink);
}

}  // namespace brindle
