/*
 * Builds the looping clips as JSON from short lists of values. A key builder (angleKeys, liftKeys
 * or loopKeys) spreads the values over the clip's length, track names the part and property they
 * drive, and the two clip functions gather the tracks. Angles add to those of the parent part, and
 * partPath puts head, arms and legs below Body, so a turn of the body carries them along unless
 * their own track counters it.
 */
#include "content_gen/animation_writer.hpp"

#include <cmath>
#include <numbers>

namespace brindle::content {

namespace {

struct Key {
    double t;
    Vec3 value;
};

Json track(Part part, const char* property, const std::vector<Key>& keys) {
    Json list = Json::array();
    for (const auto& k : keys) {
        // Five decimals drop floating-point noise: 2 * sin(pi), about 2.4e-16, is written as 0.
        // The time is left unrounded.
        list.push_back(Json::array({k.t, std::round(k.value[0] * 1e5) / 1e5,
                                    std::round(k.value[1] * 1e5) / 1e5, std::round(k.value[2] * 1e5) / 1e5}));
    }
    return Json{{"path", partPath(part)}, {"property", property}, {"keys", std::move(list)}};
}

// Keys of one rotation angle about one axis (0 = x, 1 = y, 2 = z) at evenly spaced times.
std::vector<Key> angleKeys(int axis, const std::vector<double>& degrees) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < degrees.size(); ++i) {
        Vec3 v{0, 0, 0};
        v[static_cast<std::size_t>(axis)] = degrees[i];
        // Dividing by size - 1 puts the last key exactly at the clip's end, so the list needs at
        // least two entries. Seven angles over 2 s stand 1/3 s apart.
        keys.push_back(
            {kAnimationSeconds * static_cast<double>(i) / static_cast<double>(degrees.size() - 1), v});
    }
    return keys;
}

// The keys hold full positions, not offsets: each lift is added to the rest height, so a lift of 0
// is the rest pose.
std::vector<Key> liftKeys(const Vec3& rest, const std::vector<double>& lifts) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < lifts.size(); ++i) {
        keys.push_back({kAnimationSeconds * static_cast<double>(i) / static_cast<double>(lifts.size() - 1),
                        {rest[0], rest[1] + lifts[i], rest[2]}});
    }
    return keys;
}

// Keys of a smooth loop, eight steps a cycle: each angle is (x, y, z) at the phase 0..2 pi.
template <typename Angles>
std::vector<Key> loopKeys(double seconds, Angles angles) {
    std::vector<Key> keys;
    // Eight steps also serve motions that run twice a cycle: sin(2 * phase) is sampled at 0, 1, 0,
    // -1, so its peaks fall on keys.
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
        // The modulo gives the last key phase 0 again, so it equals the first exactly; sin(2 pi)
        // in floating point is not quite 0.
        const double phase = 2 * std::numbers::pi * (i % kSteps) / kSteps;
        keys.push_back({seconds * i / kSteps, angles(phase)});
    }
    return keys;
}

}  // namespace

std::string partPath(Part part) {
    return part == Part::Body ? std::string("Body") : std::string("Body/") + partName(part);
}

Json buildAnimationClip(const Figure& figure, AnimationStyle style) {
    const Vec3 bodyRest = figure.joint(Part::Body).pivot;
    Json tracks = Json::array();
    switch (style) {
        case AnimationStyle::Wave:
            tracks.push_back(
                track(Part::ArmR, "localEulerAngles", angleKeys(2, {0, -140, -165, -135, -165, -140, 0})));
            tracks.push_back(track(Part::Head, "localEulerAngles", angleKeys(2, {0, -6, -8, -6, -8, -6, 0})));
            break;
        case AnimationStyle::Hop:
            // Two hops with keys 0.5 s apart; the arms peak together with the lifts, their
            // opposite signs mirroring left and right.
            tracks.push_back(track(Part::Body, "localPosition", liftKeys(bodyRest, {0, 0.08, 0, 0.08, 0})));
            tracks.push_back(track(Part::ArmL, "localEulerAngles", angleKeys(2, {0, 35, 0, 35, 0})));
            tracks.push_back(track(Part::ArmR, "localEulerAngles", angleKeys(2, {0, -35, 0, -35, 0})));
            break;
        case AnimationStyle::Nod:
            tracks.push_back(track(Part::Head, "localEulerAngles", angleKeys(0, {0, 14, 0, 14, 0})));
            tracks.push_back(track(Part::ArmL, "localEulerAngles", angleKeys(2, {0, 12, 0, 12, 0})));
            break;
        case AnimationStyle::Sway:
            tracks.push_back(track(Part::Body, "localEulerAngles", angleKeys(2, {0, 7, 0, -7, 0})));
            // Both turns are about z, so the head's net tilt is 7 - 5 = 2 degrees.
            tracks.push_back(track(Part::Head, "localEulerAngles", angleKeys(2, {0, -5, 0, 5, 0})));
            break;
        case AnimationStyle::Float:
            tracks.push_back(
                track(Part::Body, "localPosition", liftKeys(bodyRest, {0, 0.05, 0.08, 0.05, 0})));
            tracks.push_back(track(Part::ArmL, "localEulerAngles", angleKeys(2, {0, 40, 55, 40, 0})));
            tracks.push_back(track(Part::ArmR, "localEulerAngles", angleKeys(2, {0, -40, -55, -40, 0})));
            break;
        case AnimationStyle::Spin:
            // 360 is the same pose as 0, so the loop closes; a final 0 would turn the body back
            // through 270 degrees in the last half second.
            tracks.push_back(track(Part::Body, "localEulerAngles", angleKeys(1, {0, 90, 180, 270, 360})));
            tracks.push_back(track(Part::ArmL, "localEulerAngles", angleKeys(2, {0, 150, 150, 150, 0})));
            tracks.push_back(track(Part::ArmR, "localEulerAngles", angleKeys(2, {0, -150, -150, -150, 0})));
            break;
    }
    return Json{
        {"name", "anim2"}, {"length", kAnimationSeconds}, {"wrap", "loop"}, {"tracks", std::move(tracks)}};
}

Json buildIdleClip() {
    const auto sway = [](double phase) { return 2.0 * std::sin(phase); };
    // Goes from 0 to 1 and back twice a cycle, never below 0, so the arms swing up to 4 degrees to
    // one side of rest.
    const auto breath = [](double phase) { return 0.5 * (1 - std::cos(2 * phase)); };
    Json tracks = Json::array();
    tracks.push_back(track(Part::Body, "localEulerAngles", loopKeys(kIdleSeconds, [&](double a) {
                               return Vec3{0, 0, sway(a)};
                           })));
    // The legs inherit the body's turn, so the negated angle cancels it: 2 - 2 = 0 degrees at the
    // peak.
    for (Part leg : {Part::LegL, Part::LegR}) {
        tracks.push_back(track(leg, "localEulerAngles", loopKeys(kIdleSeconds, [&](double a) {
                                   return Vec3{0, 0, -sway(a)};
                               })));
    }
    tracks.push_back(track(Part::Head, "localEulerAngles", loopKeys(kIdleSeconds, [&](double a) {
                               return Vec3{1.5 * std::sin(2 * a), 0, -1.5 * sway(a)};
                           })));
    tracks.push_back(track(Part::ArmL, "localEulerAngles", loopKeys(kIdleSeconds, [&](double a) {
                               return Vec3{0, 0, 4 * breath(a)};
                           })));
    tracks.push_back(track(Part::ArmR, "localEulerAngles", loopKeys(kIdleSeconds, [&](double a) {
                               return Vec3{0, 0, -4 * breath(a)};
                           })));
    return Json{{"name", "idle"}, {"length", kIdleSeconds}, {"wrap", "loop"}, {"tracks", std::move(tracks)}};
}

}  // namespace brindle::content
