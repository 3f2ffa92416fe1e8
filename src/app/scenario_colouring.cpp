#include "app/scenario_colouring.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "base/json/json_parse.hpp"
#include "base/log.hpp"
#include "platform/camera.hpp"
#include "platform/image_codec.hpp"
#include "platform/mesh.hpp"
#include "platform/renderer.hpp"

namespace brindle {

namespace {

using json = nlohmann::json;

constexpr int kUniformRadius = 4;          // page pixels around a probe that must share its colour
constexpr int kUniformSpread = 12;         // largest channel difference inside that neighbourhood
constexpr int kColouredAgainstPrint = 60;  // a probe's colour must differ this much from the print

struct Rgb {
    int r = 0, g = 0, b = 0;
};

int difference(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The difference once `seen` is brought to the brightness of `expected`: the desk lights a page
// unevenly, so the same ink is brighter at one end than at the other, while its hue and the
// share of each channel stay. A colour more than twice as bright or dark is no match at all.
int differenceAtSameBrightness(Rgb seen, Rgb expected) {
    const int seenSum = seen.r + seen.g + seen.b, expectedSum = expected.r + expected.g + expected.b;
    if (seenSum == 0 || expectedSum == 0) return seenSum == expectedSum ? 0 : 255;
    const double scale = static_cast<double>(expectedSum) / seenSum;
    if (scale < 0.5 || scale > 2.0) return 255;
    auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return difference({scaled(seen.r), scaled(seen.g), scaled(seen.b)}, expected);
}

Rgb pixel(const Image& image, int x, int y) {
    const auto channels = static_cast<size_t>(image.channels);
    const uint8_t* p =
        image.pixels.data() +
        (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * channels;
    return {p[0], p[1], p[2]};
}

// The page picture's colour at texture coordinates (u from the left, v from the bottom), when the
// neighbourhood shares it; nothing at lines, edges and blends.
std::optional<Rgb> uniformColour(const Image& page, Vec2 uv) {
    const int x = static_cast<int>(uv.x * static_cast<float>(page.width));
    const int y = static_cast<int>((1.0f - uv.y) * static_cast<float>(page.height));
    if (x < kUniformRadius || y < kUniformRadius || x >= page.width - kUniformRadius ||
        y >= page.height - kUniformRadius)
        return std::nullopt;
    const Rgb centre = pixel(page, x, y);
    for (int dy = -kUniformRadius; dy <= kUniformRadius; ++dy)
        for (int dx = -kUniformRadius; dx <= kUniformRadius; ++dx)
            if (difference(pixel(page, x + dx, y + dy), centre) > kUniformSpread) return std::nullopt;
    return centre;
}

Result<Image> pagePicture(ScenarioContext& c, const json& character, const char* member) {
    if (!character.contains(member) || !character[member].is_string())
        return Error{std::string("the content index names no \"") + member + "\" for that page"};
    const std::string path = c.app.streamingAssets() + "/" + character[member].get<std::string>();
    auto bytes = FileSystem::readBytes(path);
    if (!bytes) return Error{"cannot read " + path};
    return ImageCodec::current().decode(*bytes, ImageBudget::pagePicture());
}

struct Probe {
    Vec3 local;
    Vec2 uv;
    Rgb expected;
};

// Up to `count` probes spread over the page: each next one is the candidate farthest (in uv) from
// those already taken.
std::vector<Probe> spread(std::vector<Probe> candidates, size_t count) {
    std::vector<Probe> taken;
    std::vector<float> nearest(candidates.size(), std::numeric_limits<float>::max());
    size_t next = 0;
    while (taken.size() < count && next < candidates.size()) {
        taken.push_back(candidates[next]);
        float farthest = 0;
        size_t at = candidates.size();
        for (size_t i = 0; i < candidates.size(); ++i) {
            const Vec2 d{candidates[i].uv.x - taken.back().uv.x, candidates[i].uv.y - taken.back().uv.y};
            nearest[i] = std::min(nearest[i], d.x * d.x + d.y * d.y);
            if (nearest[i] > farthest) {
                farthest = nearest[i];
                at = i;
            }
        }
        next = at;
    }
    return taken;
}

}  // namespace

bool checkColouring(ScenarioContext& c, const json& x, std::string& error) {
    if (!x.is_object() || !x.contains("model") || !x["model"].is_string() || !x.contains("page") ||
        !x["page"].is_number_unsigned() || !x.contains("within") || !x["within"].is_number_unsigned())
        return (error = "\"checkColouring\" takes {model, page, within}", false);
    const std::string path = x["model"].get<std::string>();
    GameObject* model = c.findPath(path);
    auto* filter = model ? model->getComponent<MeshFilter>() : nullptr;
    if (!filter || !filter->mesh()) return (error = "no mesh at '" + path + "'", false);
    player::DesktopPlayer* player = c.app.player();
    if (!player) return (error = "nothing is drawn in this run (no OpenGL context)", false);

    auto indexText = FileSystem::readText(c.app.streamingAssets() + "/content.json");
    if (!indexText) return (error = "no content index", false);
    auto index = parseJson(*indexText, {.maxBytes = 4u << 20, .maxDepth = 16}, "content.json");
    if (!index) return (error = index.error().message, false);
    const json& characters = index.value()["characters"];
    const auto page = x["page"].get<size_t>();
    if (!characters.is_array() || page >= characters.size())
        return (error = "the content index has no page " + std::to_string(page), false);
    auto coloured = pagePicture(c, characters[page], "coloured_page");
    auto printed = pagePicture(c, characters[page], "page");
    if (!coloured || !printed) return (error = (coloured ? printed : coloured).error().message, false);

    // Probes: points of the model's upper face whose page colour is one flat area of the colouring
    // that the print does not have, so a model still wearing the print fails.
    const Mesh& mesh = *filter->mesh();
    std::vector<Probe> candidates;
    for (size_t i = 0; i < mesh.positions().size() && i < mesh.uv().size() && i < mesh.normals().size();
         ++i) {
        if (mesh.normals()[i].z > -0.7f) continue;
        const auto colour = uniformColour(coloured.value(), mesh.uv()[i]);
        const auto print = uniformColour(printed.value(), mesh.uv()[i]);
        if (!colour || !print || difference(*colour, *print) < kColouredAgainstPrint) continue;
        candidates.push_back({mesh.positions()[i], mesh.uv()[i], *colour});
    }
    const std::vector<Probe> probes = spread(std::move(candidates), x.value("points", 12u));
    if (probes.size() < 4)
        return (error = "fewer than 4 points of the model show a flat colour of the page", false);

    player->requestScreenCapture();
    c.app.step();
    std::optional<gl::Image> screen = player->takeScreenCapture();
    const Camera* camera = Camera::main();
    if (!screen || !camera) return (error = "the frame could not be read back", false);
    const int within = x["within"].get<int>();
    int largest = 0;
    std::string worst;
    for (const Probe& p : probes) {
        const Vec3 at = camera->worldToScreenPoint(model->transform().transformPoint(p.local));
        const int sx = static_cast<int>(at.x), sy = screen->height - 1 - static_cast<int>(at.y);
        if (at.z <= 0 || sx < 1 || sy < 1 || sx >= screen->width - 1 || sy >= screen->height - 1)
            return (error = "a point of the model is outside the view", false);
        Rgb seen;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint8_t* s = screen->at(sx + dx, sy + dy);
                seen.r += s[0];
                seen.g += s[1];
                seen.b += s[2];
            }
        seen = {seen.r / 9, seen.g / 9, seen.b / 9};
        const int d = differenceAtSameBrightness(seen, p.expected);
        if (d > largest) {
            largest = d;
            worst = "at page point (" + std::to_string(p.uv.x) + ", " + std::to_string(p.uv.y) +
                    ") the model shows (" + std::to_string(seen.r) + ", " + std::to_string(seen.g) + ", " +
                    std::to_string(seen.b) + ") where the page has (" + std::to_string(p.expected.r) + ", " +
                    std::to_string(p.expected.g) + ", " + std::to_string(p.expected.b) + ")";
        }
    }
    logInfo("colouring of '" + path + "': " + std::to_string(probes.size()) + " points, largest difference " +
            std::to_string(largest));
    if (largest > within) return (error = worst + ", more than " + std::to_string(within) + " apart", false);
    return true;
}

}  // namespace brindle
