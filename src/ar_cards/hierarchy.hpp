// Small, null-safe steps through the scenes' fixed layouts (children by index, slots of arrays):
// a missing child or slot gives null instead of an assertion, so a scene that lacks a part
// loses that part only.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/game_object.hpp"

namespace brindle {

// The transform reached from `from` by the child indices in order; null when one is missing.
inline Transform* childAt(Transform* from, std::initializer_list<int> path) {
    for (int index : path) {
        if (!from || index < 0 || index >= from->childCount()) return nullptr;
        from = &from->child(index);
    }
    return from;
}

template <class T>
T* componentAt(Transform* from, std::initializer_list<int> path) {
    Transform* t = childAt(from, path);
    return t ? t->gameObject().getComponent<T>() : nullptr;
}

template <class T>
T* slot(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

inline void setActiveIfSet(const Ref<GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Enables or disables every component of type T on and below `root`, inactive objects included.
template <class T>
void enableAllBelow(GameObject& root, bool enabled) {
    for (T* c : root.getComponentsInChildren<T>(true)) c->setEnabled(enabled);
}

}  // namespace brindle
