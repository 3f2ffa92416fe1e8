#include "desktop/bindings/player/camera_status_box.hpp"

#include <algorithm>
#include <cmath>

namespace brindle::player {

namespace {

// At a scale of 1: wide enough for two lines of a message with what to do; at the narrowest, a
// few words a line.
constexpr float kWidestPx = 720.0f;
constexpr float kNarrowestPx = 200.0f;
constexpr float kWidthStepPx = 40.0f;
// Places are tried this far apart.
constexpr float kPlaceStepPx = 8.0f;
// The least height of the box (a line of text and its padding), also when there are no fonts.
constexpr float kLeastHeightPx = 36.0f;

// The left edge nearest to `preferredLeft` at which a box of `width` spanning [top, bottom] stands
// clear of `taken` and of the screen's sides by `pad`; none when there is no such place.
std::optional<float> clearLeft(float top, float bottom, float width, float preferredLeft, float screenWidth,
                               float pad, const std::vector<Rect>& taken) {
    std::vector<std::pair<float, float>> blocked;
    for (const Rect& r : taken)
        if (r.width > 0 && r.height > 0 && r.y < bottom + pad && r.y + r.height > top - pad)
            blocked.emplace_back(r.x - pad, r.x + r.width + pad);
    std::sort(blocked.begin(), blocked.end());
    std::optional<float> best;
    const auto consider = [&](float from, float to) {
        if (to - from < width) return;
        const float left = std::clamp(preferredLeft, from, to - width);
        if (!best || std::abs(left - preferredLeft) < std::abs(*best - preferredLeft)) best = left;
    };
    float from = pad;
    for (const auto& [start, end] : blocked) {
        consider(from, std::min(start, screenWidth - pad));
        from = std::max(from, end);
    }
    consider(from, screenWidth - pad);
    return best;
}

}  // namespace

std::optional<Gui::DrawCommand> CameraStatusBox::command(int screenWidth, int screenHeight, float scale,
                                                         const std::vector<Rect>& taken,
                                                         const std::function<Fitted(float)>& fit) const {
    if (text_.empty()) return std::nullopt;
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const Vec2 anchor{0.5f * w, 0.25f * h};
    const float widest = std::min(kWidestPx * scale, 0.9f * w);
    const float narrowest = std::min(kNarrowestPx * scale, widest);
    const float pad = kPaddingPx * scale;
    const auto fitAt = [&](float most) {
        Fitted fitted = fit(most);
        fitted.size = {std::clamp(std::ceil(fitted.size.x), std::min(narrowest, most), most),
                       std::ceil(std::max(fitted.size.y, kLeastHeightPx * scale))};
        return fitted;
    };
    const auto topAt = [&](float height) { return std::max(0.0f, anchor.y - 0.5f * height); };

    std::optional<Rect> best;
    std::string bestShown;
    float bestDistance = 0;
    const float fullWidth = fitAt(widest).size.x;
    for (float most = widest; most >= narrowest; most -= kWidthStepPx * scale) {
        Fitted fitted = fitAt(most);
        const auto [width, height] = fitted.size;
        const float preferredLeft = 0.5f * (w - width);
        // A narrower box counts as that much further away: more lines are harder to read.
        const float narrowing = fullWidth - width;
        if (best && narrowing >= bestDistance) break;
        std::vector<float> tops{topAt(height)};
        for (float top = pad; top + height + pad <= h; top += kPlaceStepPx) tops.push_back(top);
        for (const float top : tops) {
            const float vertical = narrowing + std::abs(top + 0.5f * height - anchor.y);
            if (best && vertical >= bestDistance) continue;
            const std::optional<float> left =
                clearLeft(top, top + height, width, preferredLeft, w, pad, taken);
            if (!left) continue;
            const float distance = vertical + std::abs(*left - preferredLeft);
            // Equally far, the wider box (tried first) stays.
            if (!best || distance < bestDistance) {
                best = Rect{*left, top, width, height};
                bestShown = fitted.shown;
                bestDistance = distance;
            }
        }
    }
    if (!best) {
        Fitted fitted = fitAt(widest);
        const auto [width, height] = fitted.size;
        best = Rect{0.5f * (w - width), topAt(height), width, height};
        bestShown = std::move(fitted.shown);
    }
    return Gui::DrawCommand{.kind = Gui::DrawCommand::Kind::Box, .rect = *best, .text = std::move(bestShown)};
}

}  // namespace brindle::player
