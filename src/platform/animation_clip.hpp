// AnimationClip: keyed values of transform properties of an object and its descendants.
//
// Each track names a descendant by path from the animated object ("" for the object itself), a
// property (local position, local Euler angles in degrees, local scale) and keys of time and
// value; values between keys are interpolated linearly and held before the first and after the
// last key. The wrap mode says what happens past the clip's length.
//
// Clip files are JSON:
//   {"name": "anim2", "length": 1.0, "wrap": "loop",
//    "tracks": [{"path": "Body", "property": "localPosition", "keys": [[0, 0,0,0], [1, 0,1,0]]}]}
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "platform/asset.hpp"
#include "platform/enum_names.hpp"
#include "platform/math.hpp"

namespace brindle {

class Transform;

enum class AnimationWrapMode { Once, Loop, PingPong, ClampForever };
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

template <>
struct EnumNames<AnimationWrapMode> {
    static constexpr std::pair<AnimationWrapMode, const char*> values[] = {
        {AnimationWrapMode::Once, "once"},
        {AnimationWrapMode::Loop, "loop"},
        {AnimationWrapMode::PingPong, "pingpong"},
        {AnimationWrapMode::ClampForever, "clamp"}};
};
template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::pair<AnimatedProperty, const char*> values[] = {
        {AnimatedProperty::LocalPosition, "localPosition"},
        {AnimatedProperty::LocalEulerAngles, "localEulerAngles"},
        {AnimatedProperty::LocalScale, "localScale"}};
};

struct AnimationKey {
    float time = 0;
    Vec3 value;
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // by increasing time
    Vec3 evaluate(float time) const;
};

class AnimationClip final : public Asset {
  public:
    double length() const { return length_; }
    void setLength(double seconds) { length_ = seconds; }
    AnimationWrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(AnimationWrapMode m) { wrapMode_ = m; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    void addTrack(AnimationTrack track) { tracks_.push_back(std::move(track)); }

    // The time in the clip `elapsed` seconds after it started, by the wrap mode.
    double clipTime(double elapsed) const;
    // True when a clip that plays once has run out at `elapsed`.
    bool finishedAt(double elapsed) const {
        return wrapMode_ == AnimationWrapMode::Once && elapsed >= length_;
    }
    // Sets the keyed properties below `root` to their values at clip time `time`; tracks whose
    // path is missing are skipped.
    void sample(Transform& root, double time) const;

    static Result<std::shared_ptr<AnimationClip>> fromJson(const nlohmann::json& j);

  private:
    double length_ = 0;
    AnimationWrapMode wrapMode_ = AnimationWrapMode::Once;
    std::vector<AnimationTrack> tracks_;
};

}  // namespace brindle
