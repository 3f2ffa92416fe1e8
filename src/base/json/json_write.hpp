// Writes a JSON value as compact text, the same text as dump(), with a stack instead of a call per
// level: a saved object tree is as deep as the scene it comes from, which may be thousands of
// levels (dump() would overflow the stack).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace brindle {

inline std::string writeJson(const nlohmann::json& value) {
    struct Open {
        const nlohmann::json* container;
        nlohmann::json::const_iterator next;
    };
    std::string out;
    std::vector<Open> stack;
    auto write = [&](const nlohmann::json& v) {
        if (v.is_structured() && !v.empty()) {
            out += v.is_object() ? '{' : '[';
            stack.push_back({&v, v.cbegin()});
        } else {
            out += v.dump();  // a scalar or an empty container: no levels below
        }
    };
    write(value);
    while (!stack.empty()) {
        Open& top = stack.back();
        if (top.next == top.container->cend()) {
            out += top.container->is_object() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (top.next != top.container->cbegin()) out += ',';
        if (top.container->is_object()) {
            out += nlohmann::json(top.next.key()).dump();
            out += ':';
        }
        const nlohmann::json& element = *top.next++;
        write(element);  // may grow the stack: `top` is not used after this
    }
    return out;
}

}  // namespace brindle
