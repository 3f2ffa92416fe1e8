/*
 * Turns an event's bindings into JSON and back. Reading takes each binding through a chain in
 * which every lookup needs the one before: path to object, object and class name to component,
 * component and method name to class-table entry. The first failure ends the read with a text that
 * starts with the binding's index; an empty text means success. Writing asks the SaveContext for
 * the same names, so that a load can resolve them again.
 */
#include "platform/field_codec.hpp"

namespace brindle {

std::string FieldCodec<Event>::read(const nlohmann::json& j, Event& v, LoadContext& ctx) {
    if (!j.is_array()) return codec_detail::typeError("an array of bindings", j);
    // Collected aside and stored only at the end: if binding 2 fails, the event keeps the bindings
    // it had, not a mix of old and new.
    std::vector<PersistentCall> calls;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& b = j[i];
        std::string where = "binding " + std::to_string(i) + ": ";
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("component") ||
            !b["component"].is_string() || !b.contains("method") || !b["method"].is_string())
            return where + "expected {\"target\", \"component\", \"method\"(, \"arg\")}";
        // Unknown members are refused so that a misspelt "args" is reported; otherwise the binding
        // would load without its argument.
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                return where + "unknown member '" + it.key() + "'";
        std::string path = b["target"].get<std::string>();
        GameObject* go = ctx.resolveObject(path);
        if (!go) return where + "no object at path '" + path + "'";
        std::string type = b["component"].get<std::string>();
        Component* target = ctx.resolveComponent(*go, type);
        if (!target) return where + "object '" + path + "' has no component '" + type + "'";
        std::string method = b["method"].get<std::string>();
        const MethodInfo* resolved = ctx.resolveMethod(*target, method);
        if (!resolved) return where + "class '" + type + "' has no bindable method '" + method + "'";
        PersistentCall call(target, *resolved);
        if (b.contains("arg")) {
            const auto& a = b["arg"];
            // The integer test must come before is_number(), which is true for integers too: 3 is
            // kept as an int, 3.0 as a float. A null argument passes every test and counts as
            // none.
            if (a.is_boolean()) {
                call.argument.value = a.get<bool>();
            } else if (a.is_number_integer()) {
                std::optional<int64_t> x = wholeNumber(a);
                if (!x || !std::in_range<int>(*x)) return where + "argument: a whole number out of range";
                call.argument.value = static_cast<int>(*x);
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
    // Replaces the bindings only; listeners added by code stay.
    v.persistentCalls = std::move(calls);
    return {};
}

nlohmann::json FieldCodec<Event>::write(const Event& v, SaveContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const PersistentCall& call : v.persistentCalls) {
        Component* target = call.target.get();
        // A binding whose target is gone has no path to write, so it is left out and the later
        // ones move up: with the second of three gone, two are written.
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
