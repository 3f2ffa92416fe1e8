/*
 * Checks the path from a sampled distance field to a finished figure mesh. A sphere with a known
 * radius and volume goes through extractIsosurface and then simplifyMesh, so the results can be
 * held against exact geometry. The figure tests then run buildFigureSurface on a real character,
 * where no exact answer exists, and rely on general properties: closed pieces, positive volume and
 * a triangle budget. expectClosed and enclosedVolume serve both halves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "content_gen/figure_surface.hpp"
#include "content_gen/isosurface.hpp"
#include "content_gen/mesh_simplifier.hpp"

namespace brindle::content {
namespace {

const std::filesystem::path kSource = BRINDLE_CONTENT_SOURCE_DIR;

// A sphere of radius 0.3 sampled at 0.02.
SampleGrid sphereGrid() {
    SampleGrid grid;
    // 41 samples at 0.02 span 40 * 0.02 = 0.8, from -0.4 to 0.4 on each axis. That leaves 0.1
    // around the sphere, so the surface is not cut open at the edge of the grid.
    grid.origin = {-0.4, -0.4, -0.4};
    grid.spacing = 0.02;
    grid.count = {41, 41, 41};
    grid.values.resize(41u * 41u * 41u);
    for (int z = 0; z < 41; ++z) {
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 41; ++x) {
                const Vec3 p = grid.position(x, y, z);
                // The value is the signed distance to the surface: -0.3 at the centre, 0 on the
                // sphere and positive outside.
                grid.values[grid.index(x, y, z)] =
                    static_cast<float>(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 0.3);
            }
        }
    }
    return grid;
}

// Every edge on exactly two triangles, running opposite ways: closed, no cracks, one winding.
void expectClosed(const std::vector<std::array<std::uint32_t, 3>>& triangles, const std::string& what) {
    // Each triangle adds its three edges in winding order: (0, 1, 2) adds 0-1, 1-2 and 2-0. A
    // neighbour with the same winding crosses the shared edge as 1-0, so a count of two means a
    // flipped or surplus triangle, and a missing reverse means a hole.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    for (const auto& t : triangles) {
        for (std::size_t e = 0; e < 3; ++e) ++directed[{t[e], t[(e + 1) % 3]}];
    }
    for (const auto& [edge, count] : directed) {
        ASSERT_EQ(count, 1) << what << ": edge " << edge.first << "-" << edge.second << " twice the same way";
        ASSERT_EQ(directed.count({edge.second, edge.first}), 1u)
            << what << ": edge " << edge.first << "-" << edge.second << " on one triangle only";
    }
}

// Sums the signed volumes of the tetrahedra between the origin and each triangle, a · (b × c) / 6;
// the corners (1,0,0), (0,1,0), (0,0,1) give 1/6. The sum is the enclosed volume only for a closed
// mesh, and it turns negative when the winding faces inwards.
double enclosedVolume(const std::vector<Vec3>& p,
                      const std::vector<std::array<std::uint32_t, 3>>& triangles) {
    double volume = 0;
    for (const auto& t : triangles) {
        const Vec3 &a = p[t[0]], &b = p[t[1]], &c = p[t[2]];
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0])) /
                  6;
    }
    return volume;
}

TEST(Isosurface, ASampledSphereBecomesAClosedOutwardSurfaceOnItsRadius) {
    const TriangleSoup soup = extractIsosurface(sphereGrid());
    ASSERT_FALSE(soup.triangles.empty());
    expectClosed(soup.triangles, "sphere");
    // The tolerance of 0.005 is a quarter of the grid spacing, so vertices must be interpolated
    // between samples and not snapped to them.
    for (const Vec3& p : soup.positions)
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.3, 0.005);
    // Outward winding gives the sphere's volume a positive sign.
    EXPECT_NEAR(enclosedVolume(soup.positions, soup.triangles), 4.0 / 3 * 3.14159265 * 0.027, 0.003);
}

TEST(MeshSimplifier, ReachesItsBudgetClosedAndKeepsTheBorderBetweenLabels) {
    const TriangleSoup soup = extractIsosurface(sphereGrid());
    LabelledMesh mesh{soup.positions, soup.triangles, {}};
    for (const auto& t : mesh.triangles) {
        // A triangle is labelled by the mean height of its corners, which puts the border near y =
        // 0.05, off the sphere's middle.
        const double y = (mesh.positions[t[0]][1] + mesh.positions[t[1]][1] + mesh.positions[t[2]][1]) / 3;
        mesh.labels.push_back(y > 0.05 ? 1 : 0);
    }
    const LabelledMesh small = simplifyMesh(mesh, 400);
    EXPECT_LE(small.triangles.size(), 400u);
    // The lower bound catches a simplifier that goes far past its target and throws away detail
    // the budget allows.
    EXPECT_GT(small.triangles.size(), 300u);
    expectClosed(small.triangles, "simplified sphere");
    // Kept vertices stay on the surface, and the two labels still meet on their first border.
    std::vector<std::array<bool, 2>> touches(small.positions.size(), {false, false});
    // Each vertex collects the labels of the triangles around it; one with both flags set lies on
    // the border. The label is used as an index, so it must stay 0 or 1.
    for (std::size_t f = 0; f < small.triangles.size(); ++f) {
        for (std::uint32_t v : small.triangles[f])
            touches[v][static_cast<std::size_t>(small.labels[f])] = true;
    }
    int border = 0;
    for (std::size_t v = 0; v < small.positions.size(); ++v) {
        const Vec3& p = small.positions[v];
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.3, 0.005);
        if (!touches[v][0] || !touches[v][1]) continue;
        ++border;
        // The border runs along triangle edges and so zigzags around 0.05; the tolerance is a
        // little over one grid step of 0.02.
        EXPECT_NEAR(p[1], 0.05, 0.025) << "a border vertex left the border";
    }
    // Without enough border vertices the height check above would pass by having nothing to test.
    EXPECT_GT(border, 8);
}

class FigureSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto characters = loadCharacterCatalog(kSource / "characters.json");
        ASSERT_TRUE(characters.ok()) << characters.error().message;
        // The definition is copied, and each test gets a fresh fixture, so a test may change chef_
        // without touching another.
        chef_ = characters.value().at(3);
    }
    // A coarse grid keeps the test quick; the build uses a fine one.
    static FigureSurfaceOptions coarse() { return {0.016, 1500}; }
    CharacterDefinition chef_;
};

TEST_F(FigureSurfaceTest, EveryPartIsAClosedPieceAndTheWholeKeepsTheBudget) {
    auto surface = buildFigureSurface(buildFigure(chef_), coarse());
    ASSERT_TRUE(surface.ok()) << surface.error().message;
    ASSERT_EQ(surface.value().size(), kAllParts.size());
    std::size_t total = 0;
    for (const SurfacePiece& piece : surface.value()) {
        ASSERT_FALSE(piece.mesh.triangles.empty()) << partName(piece.part);
        expectClosed(piece.mesh.triangles, partName(piece.part));
        EXPECT_GT(enclosedVolume(piece.mesh.positions, piece.mesh.triangles), 0) << partName(piece.part);
        EXPECT_EQ(piece.normals.size(), piece.mesh.positions.size());
        total += piece.mesh.triangles.size();
    }
    // The budget of 1500 from coarse() holds for all the parts together, not for each one.
    EXPECT_LE(total, 1500u);
    EXPECT_GT(total, 1200u);
}

TEST_F(FigureSurfaceTest, RefusesAPropThatTouchesNothing) {
    Shape spoon{
        ShapeKind::Ellipsoid, Part::ArmR, {-0.4, 0.3, -0.1}, {0.05, 0.05, 0.05}, Axis::Y, 0, {}, false};
    // The ellipsoid is assigned to ArmR but placed clear of it. The build must fail, with a
    // message that gives both the problem and the part, so that the faulty prop can be found.
    chef_.props.push_back(spoon);
    auto surface = buildFigureSurface(buildFigure(chef_), coarse());
    ASSERT_FALSE(surface.ok());
    EXPECT_NE(surface.error().message.find("separate"), std::string::npos) << surface.error().message;
    EXPECT_NE(surface.error().message.find("ArmR"), std::string::npos) << surface.error().message;
}

}  // namespace
}  // namespace brindle::content
