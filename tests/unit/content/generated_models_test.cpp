/*
 * Checks the generated models on disk as a set: the number of meshes, their texture coordinates,
 * their clips and how their parts fit together. Most tests go from a folder listing or a
 * model.json to the meshes and clips it names, so a broken path fails as well as bad content. The
 * page tests also read the printed page as pixels and look up the vertices' texture coordinates in
 * it. Fixed counts of 26 characters keep the loops from passing on an empty or partly generated
 * folder.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/json_io.hpp"
#include "content_gen/output_checks.hpp"

namespace brindle::content {
namespace {

const std::filesystem::path kAssets = BRINDLE_STREAMING_ASSETS_DIR;

std::vector<std::string> generatedObjFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() == ".obj")
            files.push_back(entry.path().lexically_relative(kAssets).string());
    }
    // Directory iteration has no fixed order; sorting makes failures appear in the same order on
    // every run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GeneratedModels, EveryCharacterHasItsPartsAndPageModel) {
    // Six moving parts per character plus the page's relief.
    EXPECT_EQ(generatedObjFiles().size(), 26u * 7u);
}

TEST(GeneratedModels, EveryObjLoadsWithTextureCoordinatesInsideTheTexture) {
    for (const auto& file : generatedObjFiles()) {
        auto mesh = readObj(kAssets / file);
        ASSERT_TRUE(mesh.ok()) << mesh.error().message;
        const Status<> uv = checkMeshTextureCoordinates(mesh.value(), file);
        EXPECT_TRUE(uv.ok()) << uv.error().message;
    }
}

TEST(GeneratedModels, PageModelTexelsFallOnTheDrawingNotOnTheFrame) {
    // The relief takes its colours from the page: its texture coordinates must stay inside the
    // frame's inner edge (390 of 2480 by 3508 pixels), where the child colours.
    auto mesh = readObj(kAssets / "pages" / "00_astronaut_model.obj");
    ASSERT_TRUE(mesh.ok()) << mesh.error().message;
    // In texture units the frame's inner edge lies at 390 / 2480 = 0.157 across and 390 / 3508 =
    // 0.111 up, so u must stay between 0.157 and 0.843 and v between 0.111 and 0.889.
    for (const auto& uv : mesh.value().uvs) {
        EXPECT_GT(uv[0], 390.0 / 2480) << uv[0];
        EXPECT_LT(uv[0], 1 - 390.0 / 2480) << uv[0];
        EXPECT_GT(uv[1], 390.0 / 3508) << uv[1];
        EXPECT_LT(uv[1], 1 - 390.0 / 3508) << uv[1];
    }
}

TEST(GeneratedModels, ThePageModelsBackAndSidesTakeTheirPartsColourNotTheLines) {
    // What the page does not show (the flat back, the side walls) takes the colour of its part:
    // next to none of those vertices lands on the printed page's ink. Repeating the front, about
    // a fifth of them did (the walls stand on the outline, the back lies under every line); the
    // few left are small details the print fills in black.
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "pages")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with("_model.obj")) continue;
        ++pages;
        auto mesh = readObj(entry.path());
        ASSERT_TRUE(mesh.ok()) << mesh.error().message;
        // The suffix _model.obj has 10 characters; cutting it turns 00_astronaut_model.obj into
        // 00_astronaut.png, the page the relief belongs to.
        auto page = readPng(kAssets / "pages" / (name.substr(0, name.size() - 10) + ".png"));
        ASSERT_TRUE(page.ok()) << page.error().message;
        // The surface and its pixel data still belong to page, which has to stay alive until the
        // loop is done.
        cairo_surface_t* surface = page.value().get();
        const int width = cairo_image_surface_get_width(surface),
                  height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int hidden = 0, onInk = 0;
        for (std::size_t i = 0; i < mesh.value().uvs.size(); ++i) {
            // Walls with a normal z of 0 and the back with a positive z both go on to be counted.
            if (mesh.value().normals[i][2] < 0) continue;  // the front: towards the camera
            const auto& uv = mesh.value().uvs[i];
            // A coordinate of exactly 1 would give x = width, one past the last pixel, hence the
            // clamp. The next line also flips v, which counts from the bottom while the image rows
            // count from the top.
            const int x = std::min(width - 1, static_cast<int>(uv[0] * width));
            const int y = std::min(height - 1, static_cast<int>((1 - uv[1]) * height));
            std::uint32_t pixel;
            // Rows are stepped by the stride, which cairo may make longer than width * 4. Copying
            // the four bytes gives the pixel as one native-endian word with red in bits 16 to 23,
            // as the shifts below expect.
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            // Taking the brightest channel means a pixel counts as ink only if all three are dark;
            // a strong red such as (200, 0, 0) does not.
            const int brightest =
                std::max({static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                          static_cast<int>(pixel & 0xff)});
            ++hidden;
            if (brightest <= 60) ++onInk;
        }
        ASSERT_GT(hidden, 0) << name;
        // Fewer than one in fifty may land on ink, written without division: of 1000 vertices 19
        // pass, since 950 < 1000, and 20 fail.
        EXPECT_LT(onInk * 50, hidden)
            << name << ": " << onInk << " of " << hidden << " back and side vertices";
    }
    EXPECT_EQ(pages, 26);
}

TEST(GeneratedModels, HierarchyNamesMeshesThatExistAndTheClipAnimatesItsParts) {
    auto model = readJsonFile(kAssets / "models" / "00_astronaut" / "model.json");
    ASSERT_TRUE(model.ok()) << model.error().message;
    const Json& body = model.value()["root"]["children"][0];
    EXPECT_EQ(body["name"], "Body");
    EXPECT_TRUE(std::filesystem::exists(kAssets / body["mesh"].get<std::string>()));
    auto clip = readJsonFile(kAssets / "models" / "00_astronaut" / "anim2.json");
    ASSERT_TRUE(clip.ok()) << clip.error().message;
    EXPECT_EQ(clip.value()["name"], "anim2");
    EXPECT_EQ(clip.value()["wrap"], "loop");
    for (const auto& track : clip.value()["tracks"]) {
        const auto& keys = track["keys"];
        ASSERT_GE(keys.size(), 2u);
        // A key is an array with its time first and three values after it. The first key must
        // stand at 0 and the last at the clip's length, so no part of the loop is left without
        // keys.
        EXPECT_EQ(keys.front()[0].get<double>(), 0.0);
        EXPECT_EQ(keys.back()[0].get<double>(), clip.value()["length"].get<double>());
        for (std::size_t i = 1; i < 4; ++i)
            EXPECT_EQ(keys.front()[i], keys.back()[i]) << "the loop would jump";
    }
}

std::vector<std::filesystem::path> modelFolders() {
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "models"))
        folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

TEST(GeneratedModels, EveryModelListsTheGreetingAndAnIdleLoopThatMoveItsOwnParts) {
    // Track paths are relative to the model's root and must match one of these exactly; a path
    // outside the list would name no part of the model.
    const std::vector<std::string> parts = {"Body",      "Body/Head", "Body/ArmL",
                                            "Body/ArmR", "Body/LegL", "Body/LegR"};
    ASSERT_EQ(modelFolders().size(), 26u);
    for (const auto& folder : modelFolders()) {
        auto model = readJsonFile(folder / "model.json");
        ASSERT_TRUE(model.ok()) << model.error().message;
        std::vector<std::string> names;
        for (const auto& path : model.value()["clips"]) {
            auto clip = readJsonFile(kAssets / path.get<std::string>());
            ASSERT_TRUE(clip.ok()) << clip.error().message;
            names.push_back(clip.value()["name"]);
            EXPECT_EQ(clip.value()["wrap"], "loop") << path;
            for (const auto& track : clip.value()["tracks"]) {
                EXPECT_NE(std::find(parts.begin(), parts.end(), track["path"].get<std::string>()),
                          parts.end())
                    << path << " moves " << track["path"];
                EXPECT_EQ(track["keys"].front()[0].get<double>(), 0.0) << path;
                EXPECT_EQ(track["keys"].back()[0].get<double>(), clip.value()["length"].get<double>())
                    << path;
                // A turn may end a whole turn on (the dancer's spin).
                const bool angles = track["property"] == "localEulerAngles";
                for (std::size_t i = 1; i < 4; ++i) {
                    const double jump =
                        track["keys"].back()[i].get<double>() - track["keys"].front()[i].get<double>();
                    // For angles only the remainder after whole turns counts: a difference of 360
                    // leaves 0 and passes, while 90 fails. Positions and other properties must
                    // match exactly.
                    EXPECT_EQ(angles ? std::fmod(jump, 360.0) : jump, 0.0) << path << ": the loop would jump";
                }
            }
        }
        // Comparing whole vectors fixes the order as well as the names and rules out a third clip;
        // the next check relies on anim2 being first.
        EXPECT_EQ(names, (std::vector<std::string>{"anim2", "idle"})) << folder;
        EXPECT_EQ(model.value()["clips"][0], model.value()["animation"])
            << "the greeting stays the default clip";
    }
}

// The number of separate pieces of a mesh, vertices at one place counting as one (a vertex where
// two colours meet is written once per colour).
int meshPieces(const Mesh& mesh) {
    // Works by union-find over places rather than vertices: vertices are first merged by position,
    // then each triangle joins the places of its corners, and the sets left over are the pieces.
    std::map<std::array<long, 3>, std::size_t> places;
    std::vector<std::size_t> root;
    std::vector<std::size_t> placeOf;
    for (const auto& p : mesh.positions) {
        // Coordinates are rounded to steps of 0.00001, so 0.123456 becomes 12346, and tiny
        // differences in the written numbers do not split a place.
        const std::array<long, 3> key{std::lround(p[0] * 1e5), std::lround(p[1] * 1e5),
                                      std::lround(p[2] * 1e5)};
        // root.size() is the number the next new place would get. If the place is already known,
        // nothing is inserted and at points to its earlier number.
        auto [at, added] = places.try_emplace(key, root.size());
        if (added) root.push_back(root.size());
        placeOf.push_back(at->second);
    }
    // Follows the links to the set's representative and shortens the path on the way, which keeps
    // later lookups quick on large meshes.
    const auto find = [&](std::size_t v) {
        while (root[v] != v) v = root[v] = root[root[v]];
        return v;
    };
    for (const auto& t : mesh.triangles) {
        root[find(placeOf[t[1]])] = find(placeOf[t[0]]);
        root[find(placeOf[t[2]])] = find(placeOf[t[0]]);
    }
    int pieces = 0;
    // A place that is its own root stands for one piece. A vertex used by no triangle therefore
    // counts as a piece too, and an empty mesh gives 0.
    for (std::size_t v = 0; v < root.size(); ++v) pieces += find(v) == v ? 1 : 0;
    return pieces;
}

TEST(GeneratedModels, EachPartIsOnePieceThatJoinsTheBodyAtRest) {
    // A prop that floats beside the hand, or an arm that stands off the torso, shows up here.
    for (const auto& folder : modelFolders()) {
        auto model = readJsonFile(folder / "model.json");
        ASSERT_TRUE(model.ok()) << model.error().message;
        const Json& bodyNode = model.value()["root"]["children"][0];
        auto body = readObj(kAssets / bodyNode["mesh"].get<std::string>());
        ASSERT_TRUE(body.ok()) << body.error().message;
        EXPECT_EQ(meshPieces(body.value()), 1) << folder << " body";
        for (const auto& node : bodyNode["children"]) {
            const std::string name = node["name"];
            auto limb = readObj(kAssets / node["mesh"].get<std::string>());
            ASSERT_TRUE(limb.ok()) << limb.error().message;
            EXPECT_EQ(meshPieces(limb.value()), 1) << folder << " " << name;
            // Placed where the hierarchy puts it, some vertex near its joint lies on the body (not
            // always at the joint: a robe hides the legs' tops).
            const Vec3 pivot{node["localPosition"][0], node["localPosition"][1], node["localPosition"][2]};
            // The limb's localPosition is relative to the body, so the pivot and the body's own
            // vertices share one coordinate system and can be compared directly. Collecting the
            // near ones first keeps the pair loop below small.
            std::vector<Vec3> bodyNearJoint;
            for (const auto& q : body.value().positions) {
                const double dx = q[0] - pivot[0], dy = q[1] - pivot[1], dz = q[2] - pivot[2];
                if (dx * dx + dy * dy + dz * dz < 0.3 * 0.3) bodyNearJoint.push_back(q);
            }
            // If no limb vertex lies near the joint, or no body vertex does, this start value
            // remains and the check below fails instead of passing unnoticed.
            double nearest = 1e9;
            for (const auto& p : limb.value().positions) {
                // Limb vertices are relative to their joint, so this keeps those within 0.25 of
                // it. A body vertex within 0.01 of such a vertex is at most 0.26 from the pivot,
                // inside the 0.3 used above, so the earlier filter cannot hide a contact.
                if (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] > 0.25 * 0.25) continue;
                for (const auto& q : bodyNearJoint) {
                    // Adding the pivot moves the limb's vertex into the body's coordinates; no
                    // rotation is applied, as this is the pose at rest.
                    const double dx = p[0] + pivot[0] - q[0], dy = p[1] + pivot[1] - q[1],
                                 dz = p[2] + pivot[2] - q[2];
                    // Squared distances are enough to find the smallest; the root is taken once,
                    // in the check after the loops.
                    nearest = std::min(nearest, dx * dx + dy * dy + dz * dz);
                }
            }
            EXPECT_LT(std::sqrt(nearest), 0.01) << folder << " " << name << " stands off the body";
        }
    }
}

}  // namespace
}  // namespace brindle::content
