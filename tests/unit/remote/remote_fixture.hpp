// An engine on a manual clock with the routed web fake installed, a captured log, and helpers
// to step frames until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "platform/engine.hpp"
#include "platform/testing/routed_web_service.hpp"

namespace brindle::testing {

class RemoteTest : public ::testing::Test {
  protected:
    Engine engine;
    RoutedWebService& web = installRoutedWeb();
    std::vector<std::string> logLines;
    std::function<void(Scene&)> build = [](Scene&) {};

    void SetUp() override {
        previousSink_ = setLogSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        engine.scenes().setBuildList({"main"});
        engine.scenes().setBuilder([this](Scene& s) {
            build(s);
            return true;
        });
    }
    void TearDown() override { setLogSink(previousSink_); }

    void loadScene() { ASSERT_TRUE(engine.scenes().loadNow("main")); }
    Scene& scene() { return engine.scenes().current(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    // Steps until `done` holds; false after `limit` frames.
    bool stepUntil(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit && !done(); ++i) engine.step(1.0 / 60);
        return done();
    }

    // A fresh routed fake in the engine's web slot (the one there before goes).
    RoutedWebService& installRoutedWeb() {
        auto routed = std::make_unique<RoutedWebService>(engine);
        RoutedWebService& installed = *routed;
        engine.services().setWeb(std::move(routed));
        return installed;
    }

  private:
    LogSink previousSink_;
};

}  // namespace brindle::testing
