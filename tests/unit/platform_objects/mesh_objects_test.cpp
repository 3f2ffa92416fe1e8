/*
 * Parses meshes from OBJ text and casts camera rays at box and mesh colliders. The loader tests
 * check the triangles and vertices made from a cube, and the line-numbered errors for malformed
 * text. The collider test loads the same cube as a mesh collider behind a box, then switches the
 * two off one after the other to see what the ray hits next.
 */
#include <gtest/gtest.h>

#include "platform/camera.hpp"
#include "platform/obj_mesh_loader.hpp"
#include "platform/physics.hpp"
#include "scene_fixture.hpp"

namespace brindle {
namespace {

// A unit cube around the origin: 8 corners, 4 texture coordinates, 6 normals, 6 quads.
const char* kCube = R"(# cube
o Cube
v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 -1
vn 0 0 1
vn -1 0 0
vn 1 0 0
vn 0 -1 0
vn 0 1 0
s off
f 1/1/1 4/4/1 3/3/1 2/2/1
f 5/1/2 6/2/2 7/3/2 8/4/2
f 1/1/3 5/2/3 8/3/3 4/4/3
f 2/1/4 3/4/4 7/3/4 6/2/4
f 1/1/5 2/2/5 6/3/5 5/4/5
f -5/1/6 -1/2/6 -2/3/6 -4/4/6
)";

TEST(ObjMeshLoader, ReadsACubeAsTrianglesWithItsAttributes) {
    Result<std::shared_ptr<Mesh>> r = loadObjMesh(kCube);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const Mesh& m = *r.value();
    // Each of the six quads is split into two triangles.
    EXPECT_EQ(m.triangleCount(), 12);
    // A vertex is shared only if all its indices agree. Each face has its own normal, so the 6
    // faces of 4 corners share none and give 24 vertices.
    EXPECT_EQ(m.vertexCount(), 24) << "a corner with another normal is another vertex";
    EXPECT_EQ(m.uv().size(), m.positions().size());
    EXPECT_EQ(m.normals().size(), m.positions().size());
    // Bounds are a centre and a full size, not two corners: -0.5 to 0.5 gives centre 0 and size 1.
    EXPECT_EQ(m.bounds(), (Bounds{{0, 0, 0}, {1, 1, 1}}));
    // The fan of the first quad: (1, 4, 3) and (1, 3, 2).
    EXPECT_EQ(m.positions()[m.indices()[0]], (Vec3{-0.5f, -0.5f, -0.5f}));
    // Entry 5 is the last corner of the second triangle, position 2.
    EXPECT_EQ(m.positions()[m.indices()[5]], (Vec3{0.5f, -0.5f, -0.5f}));
    EXPECT_EQ(m.uv()[m.indices()[1]], (Vec2{0, 1}));
}

TEST(ObjMeshLoader, RefusesBadInputWithTheLineItIsOn) {
    // Indices count from 1, so 0 is never valid. Negative ones count back from the latest element:
    // with three positions -3 is the first, and -4 falls before it. The value 1e40 is too large
    // for a float, and for it only the line number is compared.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: position index 4 is out of range"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 0\n", "line 4: bad position index '0'"},
        {"v 0 0 0\nv 1 0 zero\n", "line 2: 'zero' is not a number"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least 3 corners"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/2 2 3\n", "line 4: texture coordinate index 2 is out of range"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", "line 4: position index -4 is out of range"},
        {"v 0 0 0\n", "no faces"},
        {"v 1e40 0 0\n", "line 1"},
    };
    for (const Case& c : cases) {
        Result<std::shared_ptr<Mesh>> r = loadObjMesh(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
    }
    ObjLimits tight;
    // The limit applies while reading, so the third position is refused on its own line, before
    // the lack of faces could matter.
    tight.maxElements = 2;
    EXPECT_NE(loadObjMesh("v 0 0 0\nv 1 0 0\nv 0 1 0\n", tight)
                  .error()
                  .message.find("line 3: more than 2 positions"),
              std::string::npos);
}

using MeshColliders = testing::SceneFixture;

TEST_F(MeshColliders, ARayFromTheCameraHitsTheNearestEnabledColliderOfAnActiveObject) {
    Camera* cam = nullptr;
    BoxCollider* nearBox = nullptr;
    MeshCollider* farCube = nullptr;
    load([&](Scene& s) {
        cam = &s.createObject("Cam").addComponent<Camera>();
        auto& a = s.createObject("Near");
        a.transform().setPosition({0, 0, 5});
        // A box of size 1 scaled by 2 around z = 5 reaches from 4 to 6, so its near face is at 4.
        a.transform().setLocalScale({2, 2, 2});
        nearBox = &a.addComponent<BoxCollider>();
        auto& b = s.createObject("Far");
        b.transform().setPosition({0, 0, 10});
        farCube = &b.addComponent<MeshCollider>();
        farCube->setSharedMesh(loadObjMesh(kCube).value());
    });
    // The camera is left at the origin looking along +z, so the ray through the middle of the
    // screen passes through both objects.
    Ray ray = cam->screenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f});
    auto hit = raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearBox);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f) << "the scaled box's face";
    EXPECT_NEAR(hit->distance, 4.0f - cam->nearClipPlane(), 1e-3f) << "rays start on the near plane";

    // Disabling only the collider uncovers the cube behind it, whose near face is at 10 - 0.5 =
    // 9.5.
    nearBox->setEnabled(false);
    hit = raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, farCube);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);

    // Here the collider stays enabled and its object is switched off, which has to hide it just as
    // well.
    farCube->gameObject().setActive(false);
    EXPECT_FALSE(raycast(ray));
    EXPECT_FALSE(raycast(cam->screenPointToRay({0, 0}))) << "a ray past every collider";
}

}  // namespace
}  // namespace brindle
