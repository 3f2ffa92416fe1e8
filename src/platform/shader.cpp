/*
 * Keeps one process-wide list of shader names, which lookups scan by exact, case-sensitive
 * comparison and registration appends to.
 */
#include "platform/shader.hpp"

#include <deque>

#include "base/log.hpp"

namespace brindle {

namespace {
// A deque keeps the handles given out by find() where they are when names are added.
std::deque<Shader>& knownShaders() {
    // Filled on the first call, so a registerName() made during another file's static
    // initialisation still finds the built-in names in place.
    static std::deque<Shader> shaders = [] {
        std::deque<Shader> d;
        for (const char* name : kBuiltinShaderNames) d.emplace_back(name);
        return d;
    }();
    return shaders;
}
}  // namespace

bool Shader::exists(std::string_view name) {
    for (const Shader& s : knownShaders())
        if (s.name() == name) return true;
    return false;
}

const Shader* Shader::find(std::string_view name) {
    for (const Shader& s : knownShaders())
        if (s.name() == name) return &s;
    logWarning("shader '" + std::string(name) + "' not found");
    return nullptr;
}

void Shader::registerName(std::string name) {
    // A name already known is left alone, so its earlier handle stays the one find() returns.
    for (const Shader& s : knownShaders())
        if (s.name() == name) return;
    knownShaders().emplace_back(std::move(name));
}

std::vector<std::string> Shader::knownNames() {
    std::vector<std::string> names;
    for (const Shader& s : knownShaders()) names.push_back(s.name());
    return names;
}

}  // namespace brindle
