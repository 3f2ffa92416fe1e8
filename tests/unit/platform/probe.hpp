// Probe components that record their callbacks, and a small engine fixture on a manual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace brindle::testing {

inline std::vector<std::string>& callLog() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public Component {
  public:
    std::string label;
    explicit Probe(std::string l = "p") : label(std::move(l)) {}

  protected:
    void awake() override { record("awake"); }
    void onEnable() override { record("onEnable"); }
    void start() override { record("start"); }
    void update() override { record("update"); }
    void onDisable() override { record("onDisable"); }
    void onDestroy() override { record("onDestroy"); }

  private:
    void record(const char* what) { callLog().push_back(label + "." + what); }
};

// An engine with one scene "main" (and "other") built by a callback.
class EngineTest : public ::testing::Test {
  protected:
    Engine engine;
    std::function<void(Scene&)> build = [](Scene&) {};

    void SetUp() override {
        callLog().clear();
        engine.scenes().setBuildList({"main", "other"});
        engine.scenes().setBuilder([this](Scene& s) {
            build(s);
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("main"));
    }
    Scene& scene() { return engine.scenes().current(); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    std::vector<std::string> takeLog() { return std::exchange(callLog(), {}); }
};

}  // namespace brindle::testing
