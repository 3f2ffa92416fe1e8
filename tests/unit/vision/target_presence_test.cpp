#include "vision/target_presence.hpp"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "vision/one_euro_filter.hpp"

namespace brindle::vision {
namespace {

// '+' = seen, '-' = not seen; expected: 'F' = found after that frame, '.' = not found.
struct PresenceCase {
    const char* seen;
    const char* found;
};

TEST(TargetPresence, FindsAtOnceAndLosesOnlyAfterTheHoldTime) {
    const PresenceCase cases[] = {
        {"+", "F"},
        {"-", "."},
        {"+---", "FFFF"},    // a short gap keeps the target found
        {"+----", "FFFF."},  // lost after more than three misses
        {"+---+---", "FFFFFFFF"},
        {"--+", "..F"},
    };
    for (const PresenceCase& c : cases) {
        TargetPresence presence(PresenceConfig{1, 3});
        std::string found;
        for (const char* s = c.seen; *s != '\0'; ++s) found += presence.update(*s == '+') ? 'F' : '.';
        EXPECT_EQ(found, c.found) << "sightings " << c.seen;
    }
}

TEST(OneEuroFilter, FollowsASteadyMotionWithLittleLagAndCalmsJitterAtRest) {
    OneEuroFilter moving;
    double value = 0.0;
    for (int i = 0; i < 60; ++i) value = moving.filter(100.0 + 60.0 * i / 30.0, i / 30.0);
    EXPECT_NEAR(value, 100.0 + 60.0 * 59 / 30.0, 1.0);  // 60 px/s followed within a pixel

    OneEuroFilter still;
    double spread = 0.0;
    for (int i = 0; i < 90; ++i) {
        const double out = still.filter(50.0 + (i % 2 == 0 ? 0.4 : -0.4), i / 30.0);
        if (i > 30) spread = std::max(spread, std::abs(out - 50.0));
    }
    EXPECT_LT(spread, 0.25);
}

TEST(OneEuroFilter, NeverTrailsAMotionThatTurnsQuicklyByMoreThanItsLimit) {
    OneEuroConfig limited;
    limited.maxLag = 1.5;
    OneEuroFilter filter(limited), unlimited;
    double worst = 0.0, worstUnlimited = 0.0;
    for (int i = 0; i < 60; ++i) {
        // A camera swaying to and fro: at each turn the speed, and with it the cut-off, drops.
        const double value = 300.0 + 175.0 * std::sin(2.0 * CV_PI * i / 24.0);
        worst = std::max(worst, std::abs(filter.filter(value, i / 30.0) - value));
        worstUnlimited = std::max(worstUnlimited, std::abs(unlimited.filter(value, i / 30.0) - value));
    }
    EXPECT_LE(worst, 1.5 + 1e-9);
    EXPECT_GT(worstUnlimited, 2.5) << "the motion should turn quickly enough to show the lag";
}

}  // namespace
}  // namespace brindle::vision
