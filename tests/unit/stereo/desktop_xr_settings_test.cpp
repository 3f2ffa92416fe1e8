// The desktop's XR devices: which names load, what a refused name leaves in place, and that XR
// is never on without a device.
#include "desktop/bindings/xr/desktop_xr_settings.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace brindle {
namespace {

struct Request {
    std::string load;  // empty: no load in this step
    bool enable;
};

// Only the outcome of the whole sequence is compared, so device and enabled describe the state
// after the last request.
struct XrCase {
    const char* name;
    std::vector<Request> requests;
    std::string device;
    bool enabled;
};

class DesktopXr : public ::testing::TestWithParam<XrCase> {};

TEST_P(DesktopXr, EndsWithTheDeviceAndStateOfTheRequests) {
    const XrCase& c = GetParam();
    DesktopXRSettings xr;
    EXPECT_EQ(xr.loadedDeviceName(), "none");
    for (const Request& r : c.requests) {
        if (!r.load.empty()) {
            // The match is exact and case-sensitive, so "Vuforia" counts as unknown and its load
            // must report failure.
            const bool known = r.load == "none" || r.load == "vuforia";
            EXPECT_EQ(static_cast<bool>(xr.loadDeviceByName(r.load)), known) << c.name << ": " << r.load;
        }
        // This runs whether or not the load succeeded, so a refused name followed by true asks for
        // XR on whatever device is still there. After "vuforia" then "cardboard" XR ends on, while
        // "Vuforia" alone ends off because the device is still "none".
        xr.setEnabled(r.enable);
    }
    EXPECT_EQ(xr.loadedDeviceName(), c.device) << c.name;
    EXPECT_EQ(xr.enabled(), c.enabled) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DesktopXr,
    ::testing::Values(
        XrCase{"stereo on", {{"vuforia", true}}, "vuforia", true},
        XrCase{"stereo on, then off", {{"vuforia", true}, {"none", false}}, "none", false},
        XrCase{"unloading ends XR even when it is not switched off",
               {{"vuforia", true}, {"none", true}},
               "none",
               false},
        XrCase{"no device: XR stays off", {{"", true}}, "none", false},
        XrCase{"an unknown name keeps the loaded device",
               {{"vuforia", true}, {"cardboard", true}},
               "vuforia",
               true},
        XrCase{"an unknown name from the start loads nothing", {{"Vuforia", true}}, "none", false}),
    [](const ::testing::TestParamInfo<XrCase>& p) {
        std::string n = p.param.name;
        // Test names in googletest may hold only letters, digits and underscores, so "stereo on,
        // then off" becomes "stereo_on__then_off". The cast keeps isalnum defined for negative
        // char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace brindle
