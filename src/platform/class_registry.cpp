#include "platform/class_registry.hpp"

#include "platform/log.hpp"

namespace brindle {

const FieldInfo* ClassInfo::findField(std::string_view fieldName) const {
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

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

void Event::invoke() const {
    // Bindings and listeners may change the event (a handler rebinding its own button);
    // iterate over copies.
    auto calls = persistentCalls;
    for (const PersistentCall& call : calls) {
        Component* target = call.target.get();
        if (!target) {
            logWarning("binding to '" + call.method + "' skipped: its target is gone");
            continue;
        }
        const ClassInfo* info = ClassRegistry::instance().findFor(*target);
        const MethodInfo* m = info ? info->findMethod(call.method) : nullptr;
        if (!m) {
            logWarning("binding skipped: no method '" + call.method + "' on '" + target->name() + "'");
            continue;
        }
        target->callGuarded(call.method, [&] { m->invoke(*target, call.argument); });
    }
    auto listeners = listeners_;
    for (auto& l : listeners) detail::callAtBoundary(l, [] { return std::string("an event listener"); });
}

std::string FieldCodec<Event>::read(const nlohmann::json& j, Event& v, LoadContext& ctx) {
    if (!j.is_array()) return codec_detail::typeError("an array of bindings", j);
    std::vector<PersistentCall> calls;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& b = j[i];
        std::string where = "binding " + std::to_string(i) + ": ";
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("component") ||
            !b["component"].is_string() || !b.contains("method") || !b["method"].is_string())
            return where + "expected {\"target\", \"component\", \"method\"(, \"arg\")}";
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                return where + "unknown member '" + it.key() + "'";
        std::string path = b["target"].get<std::string>();
        GameObject* go = ctx.resolveObject(path);
        if (!go) return where + "no object at path '" + path + "'";
        std::string type = b["component"].get<std::string>();
        Component* target = ctx.resolveComponent(*go, type);
        if (!target) return where + "object '" + path + "' has no component '" + type + "'";
        PersistentCall call;
        call.target = target;
        call.method = b["method"].get<std::string>();
        const ClassInfo* info = ClassRegistry::instance().findFor(*target);
        if (!info || !info->findMethod(call.method))
            return where + "class '" + type + "' has no bindable method '" + call.method + "'";
        if (b.contains("arg")) {
            const auto& a = b["arg"];
            if (a.is_boolean()) {
                call.argument.value = a.get<bool>();
            } else if (a.is_number_integer()) {
                call.argument.value = a.get<int>();
            } else if (a.is_number()) {
                call.argument.value = a.get<float>();
            } else if (a.is_string()) {
                call.argument.value = a.get<std::string>();
            } else if (a.is_object() && a.contains("object") && a["object"].is_string()) {
                GameObject* arg = ctx.resolveObject(a["object"].get<std::string>());
                if (!arg)
                    return where + "argument: no object at path '" + a["object"].get<std::string>() + "'";
                call.argument.object = arg;
            } else if (!a.is_null()) {
                return where + "argument must be a number, string, flag or {\"object\": path}";
            }
        }
        calls.push_back(std::move(call));
    }
    v.persistentCalls = std::move(calls);
    return {};
}

nlohmann::json FieldCodec<Event>::write(const Event& v, SaveContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const PersistentCall& call : v.persistentCalls) {
        Component* target = call.target.get();
        if (!target) continue;
        nlohmann::json b{{"target", ctx.objectRef(&target->gameObject())},
                         {"component", ctx.componentTypeName(*target)},
                         {"method", call.method}};
        const auto& val = call.argument.value;
        if (call.argument.object) {
            b["arg"] = {{"object", ctx.objectRef(call.argument.object.get())}};
        } else if (auto* x = std::get_if<bool>(&val)) {
            b["arg"] = *x;
        } else if (auto* i = std::get_if<int>(&val)) {
            b["arg"] = *i;
        } else if (auto* f = std::get_if<float>(&val)) {
            b["arg"] = *f;
        } else if (auto* s = std::get_if<std::string>(&val)) {
            b["arg"] = *s;
        }
        a.push_back(std::move(b));
    }
    return a;
}

}  // namespace brindle
