#include "vision/target_presence.hpp"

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

}  // namespace
}  // namespace brindle::vision
