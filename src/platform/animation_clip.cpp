/*
 * Reads animation clips from JSON and plays them onto a tree of transforms. fromJson passes the
 * entries of "tracks" to readTrack and stops at the first error, so a caller gets a whole clip or
 * a message. For playback, clipTime turns elapsed seconds into a time within the clip, and sample
 * evaluates the tracks at that time and writes the values to the transforms. Evaluation needs keys
 * sorted by time; the reader checks this, addTrack does not.
 */
#include "platform/animation_clip.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/transform.hpp"

namespace brindle {

namespace {

constexpr size_t kMaxTracks = 4096;
constexpr size_t kMaxKeys = 1u << 16;

// Exact, case-sensitive match against the names listed for E. On failure out keeps its value.
template <class E>
bool enumFromName(const nlohmann::json& j, E& out) {
    if (!j.is_string()) return false;
    for (auto& [value, name] : EnumNames<E>::values)
        if (j.get<std::string>() == name) {
            out = value;
            return true;
        }
    return false;
}

Status<> readTrack(const nlohmann::json& t, AnimationTrack& track) {
    if (!t.is_object()) return Error{"a track is an object"};
    if (t.contains("path")) {
        if (!t["path"].is_string()) return Error{"\"path\" is a string"};
        track.path = t["path"].get<std::string>();
    }
    if (!t.contains("property") || !enumFromName(t["property"], track.property))
        return Error{"\"property\" is one of localPosition, localEulerAngles, localScale"};
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty() || t["keys"].size() > kMaxKeys)
        return Error{"\"keys\" is a non-empty array of [time, x, y, z]"};
    for (const auto& k : t["keys"]) {
        if (!k.is_array() || k.size() != 4) return Error{"a key is [time, x, y, z]"};
        float f[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!k[i].is_number()) return Error{"a key holds numbers"};
            f[i] = k[i].get<float>();
            // Checked after the conversion, since a valid JSON number such as 1e39 is too large
            // for a float.
            if (!std::isfinite(f[i])) return Error{"a key holds finite numbers"};
        }
        // Equal times pass and make a jump: with keys at 0, 1, 1 and 2, time 1 gives the first key
        // at 1, and a time just after it blends from the second.
        if (!track.keys.empty() && f[0] < track.keys.back().time) return Error{"keys go by increasing time"};
        track.keys.push_back({f[0], {f[1], f[2], f[3]}});
    }
    return {};
}

}  // namespace

Vec3 AnimationTrack::evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave time strictly between the first and last key, so the search stops
    // inside the array. For keys at 0, 1 and 3 and time 2 it stops at i = 2, and s is (2 - 1) / 2
    // = 0.5.
    size_t i = 1;
    while (keys[i].time < time) ++i;
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    float span = b.time - a.time;
    float s = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * s;
}

double AnimationClip::clipTime(double elapsed) const {
    if (length_ <= 0) return 0;
    switch (wrapMode_) {
        case AnimationWrapMode::Loop:
            return std::fmod(elapsed, length_);
        case AnimationWrapMode::PingPong: {
            // A full cycle is there and back, twice the length. For length 2, elapsed 3 gives 4 -
            // 3 = 1 on the way back, and elapsed 5 gives 1 on the way out.
            double m = std::fmod(elapsed, 2 * length_);
            return m <= length_ ? m : 2 * length_ - m;
        }
        case AnimationWrapMode::Once:
        case AnimationWrapMode::ClampForever:
            break;
    }
    // Once and ClampForever both hold the end here; finishedAt is what tells them apart.
    return std::fmin(elapsed, length_);
}

void AnimationClip::sample(Transform& root, double time) const {
    const auto t = static_cast<float>(time);
    // Tracks are applied in order, so a later one wins when two set the same property of the same
    // transform.
    for (const AnimationTrack& track : tracks_) {
        Transform* target = track.path.empty() ? &root : root.find(track.path);
        if (!target) continue;
        Vec3 v = track.evaluate(t);
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                target->setLocalPosition(v);
                break;
            case AnimatedProperty::LocalEulerAngles:
                target->setLocalEulerAngles(v);
                break;
            case AnimatedProperty::LocalScale:
                target->setLocalScale(v);
                break;
        }
    }
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return Error{"an animation clip is an object"};
    auto clip = std::make_shared<AnimationClip>();
    if (j.contains("name")) {
        if (!j["name"].is_string()) return Error{"\"name\" is a string"};
        clip->setName(j["name"].get<std::string>());
    }
    if (!j.contains("length") || !j["length"].is_number() || !std::isfinite(j["length"].get<double>()) ||
        j["length"].get<double>() < 0)
        return Error{"\"length\" is a number of seconds, 0 or more"};
    clip->length_ = j["length"].get<double>();
    if (j.contains("wrap") && !enumFromName(j["wrap"], clip->wrapMode_))
        return Error{"\"wrap\" is one of once, loop, pingpong, clamp"};
    if (j.contains("tracks")) {
        const auto& tracks = j["tracks"];
        if (!tracks.is_array() || tracks.size() > kMaxTracks) return Error{"\"tracks\" is an array"};
        for (size_t i = 0; i < tracks.size(); ++i) {
            AnimationTrack track;
            if (Status<> read = readTrack(tracks[i], track); !read)
                return Error{"track " + std::to_string(i) + ": " + read.error().message};
            clip->tracks_.push_back(std::move(track));
        }
    }
    return clip;
}

}  // namespace brindle
