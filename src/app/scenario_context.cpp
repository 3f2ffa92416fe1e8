/*
 * Resolves object paths, runs the application through a span of scene time and searches the
 * handler tables by name for the scenario code.
 */
#include "app/scenario_context.hpp"

#include <algorithm>

namespace brindle {

GameObject* ScenarioContext::findPath(const std::string& path) const {
    return app.engine().scenes().current().findByPath(path, true);
}

void ScenarioContext::advanceSeconds(double seconds) const {
    Engine& e = app.engine();
    // The end is fixed before the first step, so the last frame may overshoot: 0.02 seconds takes
    // two steps of 1/60, and 0 takes none.
    double until = e.time().time + seconds;
    // Small tolerance so that 2.0 seconds of 1/60 steps is 120 frames, not 121.
    while (e.time().time + 1e-9 < until && !e.quitRequested()) app.step();
}

const NamedHandler* findHandler(std::span<const NamedHandler> table, std::string_view name) {
    auto it = std::ranges::find(table, name, &NamedHandler::name);
    return it == table.end() ? nullptr : &*it;
}

std::string handlerNames(std::span<const NamedHandler> table) {
    std::string names;
    for (const NamedHandler& h : table) {
        if (!names.empty()) names += ", ";
        names += h.name;
    }
    return names;
}

}  // namespace brindle
