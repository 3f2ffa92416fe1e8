/*
 * Edits the rectangles, colours and child order of objects in a scene tree that is already built.
 * The field setters go through componentOf(), which finds the object by path and the component by
 * type, and then overwrite fields in place. Later calls therefore win over earlier ones and over
 * the values the builders wrote.
 */
#include "scene_layout.hpp"

#include "scene_parts.hpp"

namespace brindle::scene_gen {

namespace {

Json& componentOf(Json& objects, const std::string& path, const char* type) {
    Json& object = parts::objectAt(objects, path);
    if (object.contains("components"))
        for (Json& c : object["components"])
            if (c.value("type", "") == type) {
                // component() leaves out empty fields, so they are created here for callers to
                // write into.
                if (!c.contains("fields")) c["fields"] = Json::object();
                return c;
            }
    throw Failure("the object " + path + " has no " + type);
}

}  // namespace

void pin(Json& objects, const std::string& path, Json anchor, Json offset, Json size, Json pivot) {
    Json& fields = componentOf(objects, path, "RectTransform")["fields"];
    // Equal anchors make sizeDelta the object's full size. These two lines copy `anchor`; only the
    // pivot line, its last use, may move it.
    fields["anchorMin"] = anchor;
    fields["anchorMax"] = anchor;
    fields["pivot"] = pivot.is_null() ? std::move(anchor) : std::move(pivot);
    fields["anchoredPosition"] = std::move(offset);
    fields["sizeDelta"] = std::move(size);
}

void span(Json& objects, const std::string& path, Json anchorMin, Json anchorMax, Json inset) {
    Json& fields = componentOf(objects, path, "RectTransform")["fields"];
    const float left = inset.at(0), bottom = inset.at(1), right = inset.at(2), top = inset.at(3);
    fields["anchorMin"] = std::move(anchorMin);
    fields["anchorMax"] = std::move(anchorMax);
    fields["pivot"] = {0.5, 0.5};
    // With a centred pivot, unequal insets shift the centre by half their difference. Insets of
    // 10, 20, 30, 40 give position (-10, -10) and sizeDelta (-40, -60).
    fields["anchoredPosition"] = {(left - right) / 2, (bottom - top) / 2};
    fields["sizeDelta"] = {-(left + right), -(bottom + top)};
}

void paint(Json& objects, const std::string& path, const char* type, Json colour) {
    componentOf(objects, path, type)["fields"]["color"] = std::move(colour);
}

void backLabel(Json& objects, const std::string& path, Json colour) {
    Json& components = parts::objectAt(objects, path)["components"];
    // After the RectTransform, before the Text: the object's graphics draw in component order.
    components.insert(components.begin() + 1, image(std::move(colour)));
}

void bringToFront(Json& objects, const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) throw Failure("bringToFront: " + path + " has no parent");
    // A copy, because it is compared with the children by value and must survive the erase.
    // Siblings with identical content are interchangeable here.
    Json moved = parts::objectAt(objects, path);
    Json& children = parts::objectAt(objects, path.substr(0, slash))["children"];
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (*it != moved) continue;
        children.erase(it);
        children.push_back(std::move(moved));
        return;
    }
}

// The field name is not checked: a misspelt one is added as a new field.
void setField(Json& objects, const std::string& path, const char* type, const char* field, Json value) {
    componentOf(objects, path, type)["fields"][field] = std::move(value);
}

void markUnder(Json& objects, const std::string& path) {
    // The top inset of -8 reaches above the zero-height anchor line: the bar is 8 units high, its
    // centre 4 above the button's bottom edge.
    span(objects, path, {0, 0}, {1, 0}, {0, 0, 0, -8});
    paint(objects, path, "Image", {1, 0.8, 0.25, 1});
    setField(objects, path, "Image", "raycastTarget", false);
}

Json panelColour() {
    return {0.97, 0.97, 0.95, 1};
}

Json panelTextColour() {
    return {0.1, 0.1, 0.2, 1};
}

// Needs the objects of languagePopup() and loadingOverlay() to be under Canvas already; a missing
// one throws Failure.
void layOutLanguagePopup(Json& objects) {
    pin(objects, "Canvas/LanguagePopup", {0.5, 0.5}, {0, 0}, {600, 560});
    paint(objects, "Canvas/LanguagePopup", "Image", panelColour());
    paint(objects, "Canvas/LanguagePopup/Title", "Text", panelTextColour());
    setField(objects, "Canvas/LanguagePopup/Buttons", "GridLayoutGroup", "spacing", {8, 8});
    setField(objects, "Canvas/LanguagePopup/Buttons", "GridLayoutGroup", "shrinkToFit", true);
    markUnder(objects, "Canvas/LanguagePopup/Buttons/english/english");
    paint(objects, "Canvas/Loading", "Image", {0, 0, 0, 0.92});
    // Both cover the whole interface while they are up.
    bringToFront(objects, "Canvas/LanguagePopup");
    // Moved last, so the loading overlay also covers the popup.
    bringToFront(objects, "Canvas/Loading");
}

}  // namespace brindle::scene_gen
