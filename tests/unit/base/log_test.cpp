/*
 * Checks where log lines go: to standard error in two layouts, or to a sink that a test has put in
 * place. setLogSink swaps the one sink of the whole process and returns the old one, so a test
 * that changes it must put it back or later tests would log into it. LogTest does this for the
 * tests built on it. The last test swaps sinks while other threads are logging.
 */
#include "base/log.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace brindle {
namespace {

// A received message with its own copy of the text, because a sink is handed a string_view.
struct Line {
    LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
};

// Puts `sink` in place for the test and the previous sink back after it.
class LogTest : public ::testing::Test {
  protected:
    // Runs after the test body has ended and its local vectors are gone, so the sinks that refer
    // to them must be replaced before anything logs again.
    void TearDown() override {
        if (previous_) setLogSink(std::move(*previous_));
    }
    // Keeps the sink found by the first call; a later call in the same test would otherwise save
    // the test's own sink as the one to restore.
    void install(LogSink sink) {
        LogSink old = setLogSink(std::move(sink));
        if (!previous_) previous_ = std::move(old);
    }

  private:
    // Optional, because a sink may itself be empty: no value means that nothing was installed,
    // while an empty sink is a valid one to restore.
    std::optional<LogSink> previous_;
};

// The tests of LogTest put the sink they found back, so the default is in place here.
TEST(DefaultLog, WritesOneTaggedLinePerMessageToStandardError) {
    ::testing::internal::CaptureStderr();
    logInfo("ready");
    logWarning("slow frame");
    logError("no camera");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[info] ready\n[warning] slow frame\n[error] no camera\n");
}

// The executables' sink: seconds since the program started, then the level, then the message.
TEST(TimedLog, EachLineSaysWhenItWasWrittenSinceTheProgramStarted) {
    // The times read before and after enclose the writes, so each printed time can be checked
    // without knowing how long the run has taken.
    const double before = secondsSinceProgramStart();
    ::testing::internal::CaptureStderr();
    writeTimedLogLineToStderr(LogLevel::Info, "scene loaded: Brindle");
    writeTimedLogLineToStderr(LogLevel::Warning, "slow frame");
    writeTimedLogLineToStderr(LogLevel::Error, "no camera");
    const std::string written = ::testing::internal::GetCapturedStderr();
    const double after = secondsSinceProgramStart();
    // Group 1 is the time in seconds, group 2 the level and group 3 the message.
    const std::regex line(R"(\[ *(\d+\.\d{3})\] (info|warning|error): ([^\n]*)\n)");
    std::vector<std::string> levels, texts;
    double last = 0;
    // The iterator passes over text that does not match, so stray output would go unnoticed here;
    // the comparison of the total length further down catches it.
    for (auto it = std::sregex_iterator(written.begin(), written.end(), line); it != std::sregex_iterator();
         ++it) {
        const double at = std::stod((*it)[1]);
        EXPECT_GE(at, last);
        // Printed to the millisecond, rounded.
        EXPECT_GE(at, before - 0.0005);
        EXPECT_LE(at, after + 0.0005);
        last = at;
        levels.push_back((*it)[2]);
        texts.push_back((*it)[3]);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"info", "warning", "error"})) << written;
    EXPECT_EQ(texts, (std::vector<std::string>{"scene loaded: Brindle", "slow frame", "no camera"}));
    EXPECT_EQ(written.size(),
              std::string("[   0.000] info: scene loaded: Brindle\n[   0.000] warning: slow frame\n"
                          "[   0.000] error: no camera\n")
                  .size())
        << "the seconds take eight columns while the run is under 10,000 s: " << written;
}

TEST_F(LogTest, ASinkGetsEveryLevelUntilThePreviousOneIsPutBack) {
    std::vector<Line> first, second;
    install([&](LogLevel level, std::string_view text) { first.push_back({level, std::string(text)}); });
    logInfo("a");
    // The returned sink is kept and put back by hand below, so that "e" shows the first one
    // working again.
    LogSink replaced = setLogSink([&](LogLevel level, std::string_view text) {
        second.push_back({level, std::string(text)});
    });
    logWarning("b");
    logError("c");
    logMessage(LogLevel::Info, "d");
    setLogSink(std::move(replaced));
    logError("e");
    EXPECT_EQ(first, (std::vector<Line>{{LogLevel::Info, "a"}, {LogLevel::Error, "e"}}));
    EXPECT_EQ(second,
              (std::vector<Line>{{LogLevel::Warning, "b"}, {LogLevel::Error, "c"}, {LogLevel::Info, "d"}}));
}

TEST_F(LogTest, AnEmptySinkDropsLines) {
    // An empty sink means that messages are dropped, not that they go back to standard error.
    install({});
    logError("nobody hears this");
    std::vector<std::string> seen;
    // Plain setLogSink is enough here, since install() has already saved the sink to restore.
    setLogSink([&](LogLevel, std::string_view text) { seen.emplace_back(text); });
    logInfo("heard");
    EXPECT_EQ(seen, std::vector<std::string>{"heard"});
}

// Two threads log while the main thread swaps sinks back and forth: every line reaches exactly
// one sink, whole, and a sink that was swapped out gets nothing after setLogSink() returned.
TEST_F(LogTest, LinesFromOtherThreadsSurviveSwappingTheSink) {
    constexpr int kLinesPerThread = 2000;
    constexpr int kSwaps = 300;
    std::vector<std::string> a, b;  // the sinks are never entered by two threads at once
    // Makes a sink that appends to the given vector. It holds a reference, so the vector must
    // outlive every call.
    auto into = [](std::vector<std::string>& lines) {
        return [&lines](LogLevel, std::string_view text) { lines.emplace_back(text); };
    };
    install(into(a));
    std::vector<std::thread> writers;
    for (int t = 0; t < 2; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLinesPerThread; ++i)
                logInfo("writer " + std::to_string(t) + " line " + std::to_string(i));
        });
    // Even turns put b in place and odd turns a. The last turn is 299, so a is in place when the
    // loop ends and the next line swaps it out for good.
    for (int s = 0; s < kSwaps; ++s) setLogSink(into(s % 2 == 0 ? b : a));
    setLogSink(into(b));
    // Read while the writers may still be logging. This relies on setLogSink returning only when
    // no call into the old sink is still running.
    const std::size_t aAtLastSwap = a.size();
    // b may still be growing until both writers have ended, so it is not read before this.
    for (std::thread& w : writers) w.join();
    EXPECT_EQ(a.size(), aAtLastSwap) << "a sink swapped out was still called";

    std::set<std::string> arrived(a.begin(), a.end());
    arrived.insert(b.begin(), b.end());
    // The total catches lost or doubled lines. The set drops equal lines, so it comes to 4000 as
    // well only if all of them differ.
    EXPECT_EQ(a.size() + b.size(), 2u * kLinesPerThread);
    EXPECT_EQ(arrived.size(), 2u * kLinesPerThread) << "lines were lost, torn or doubled";
    for (int t = 0; t < 2; ++t)
        for (int i : {0, kLinesPerThread / 2, kLinesPerThread - 1})
            EXPECT_TRUE(arrived.contains("writer " + std::to_string(t) + " line " + std::to_string(i)));
}

}  // namespace
}  // namespace brindle
