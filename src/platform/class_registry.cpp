/*
 * Stores the class tables and finds them by name or by type. Tables arrive complete with their
 * fields through insert(), which owns them in the name map and indexes the same objects by type.
 * Member lookups then walk from a class up its base links.
 */
#include "platform/class_registry.hpp"

#include "base/log.hpp"

namespace brindle {

const FieldInfo* ClassInfo::findField(std::string_view fieldName) const {
    // The class's own fields come before its base's, so a derived field hides a base field of the
    // same name.
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view methodName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const MethodInfo& m : c->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry r;
    return r;
}

ClassInfo* ClassRegistry::insert(std::unique_ptr<ClassInfo> info) {
    // Both checks run before either map changes, so a refused class leaves no half-made entry.
    if (byName_.contains(info->name)) {
        logError("class '" + info->name + "' is registered already");
        return nullptr;
    }
    if (const ClassInfo* same = find(info->type)) {
        logError("class '" + info->name + "': its type is registered already as '" + same->name + "'");
        return nullptr;
    }
    // The raw pointer is taken before the move empties info. It stays valid because the table
    // itself does not move, only its ownership.
    ClassInfo* added = info.get();
    byType_[added->type] = added;
    byName_.emplace(added->name, std::move(info));
    return added;
}

void ClassRegistry::addGroup(ClassGroup group) {
    // The group is recorded before it runs, so a group that adds itself again while running does
    // not recurse.
    if (groups_.insert(group).second) group(*this);
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace brindle
