/*
 * Checks the rotation maths on its own and then the transform hierarchy built on it. The rotation
 * tests fix the conventions, which are the axis order, the handedness and the range of angles read
 * back. The EngineTest cases use small parent and child trees to check world values, reparenting
 * and child order.
 */
#include <gtest/gtest.h>

#include "probe.hpp"

namespace brindle::testing {
namespace {

// Compares axis by axis with a tolerance, since rotations in float do not come out exact. Angles
// are compared as plain numbers, so 359.9999 is not near 0.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, EulerAnglesReadBackAsSet) {
    Vec3 e = GetParam();
    expectNear(Quat::euler(e).eulerAngles(), e);
}

// Large angles must come back as they were set: 300 as 300, not as -60.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vec3{0, 0, 0}, Vec3{0, 90, 0}, Vec3{30, 45, 60}, Vec3{0, 0, 270},
                                           Vec3{10, 200, 5}, Vec3{300, 10, 90}));

TEST(Rotation, EulerAnglesApplyZThenXThenY) {
    // A point on x turned 90 about z lands on y; then 90 about x carries it to z; then 90 about y to x.
    Vec3 p = Quat::euler({90, 90, 90}) * Vec3{1, 0, 0};
    expectNear(p, {1, 0, 0});
    expectNear(Quat::euler({0, 0, 90}) * Vec3{1, 0, 0}, {0, 1, 0});
    expectNear(Quat::euler({0, 90, 0}) * Vec3{0, 0, 1}, {1, 0, 0});  // left-handed: +z turns to +x
}

TEST_F(EngineTest, WorldValuesComposeThroughTheHierarchy) {
    GameObject& parent = scene().createObject("parent");
    GameObject& child = scene().createObject("child", &parent.transform());
    parent.transform().setLocalPosition({1, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's
    // position to (3, 0, 0).
    expectNear(child.transform().position(), {3, 0, 0});
    expectNear(child.transform().lossyScale(), {2, 2, 2});
    expectNear(child.transform().eulerAngles(), {0, 90, 0});
    expectNear(child.transform().inverseTransformPoint({3, 0, 0}), {0, 0, 0});
}

TEST_F(EngineTest, ReparentingKeepsLocalValuesUnlessWorldPositionIsToStay) {
    GameObject& a = scene().createObject("a");
    GameObject& b = scene().createObject("b");
    a.transform().setLocalPosition({5, 0, 0});
    b.transform().setLocalPosition({1, 2, 3});
    // By default the local position stays, so the world position shifts by the parent's 5 on x.
    b.transform().setParent(&a.transform());
    expectNear(b.transform().localPosition(), {1, 2, 3});
    expectNear(b.transform().position(), {6, 2, 3});
    b.transform().setParent(nullptr, true);
    expectNear(b.transform().position(), {6, 2, 3});
    EXPECT_EQ(a.transform().childCount(), 0);
    EXPECT_EQ(scene().rootObjects().size(), 2u);
}

TEST_F(EngineTest, ChildrenKeepTheirOrderAndAreFoundByPath) {
    GameObject& root = scene().createObject("root");
    for (const char* n : {"x", "y", "z"}) scene().createObject(n, &root.transform());
    // child(1) is y, so the leaf's path is root/y/leaf.
    GameObject& leaf = scene().createObject("leaf", &root.transform().child(1));
    EXPECT_EQ(root.transform().child(2).gameObject().name(), "z");
    EXPECT_EQ(root.transform().find("y/leaf"), &leaf.transform());
    EXPECT_EQ(root.transform().find("y/none"), nullptr);
    // The order is now z, x, y. Paths go by name and are not affected.
    root.transform().child(2).setSiblingIndex(0);
    EXPECT_EQ(root.transform().child(0).gameObject().name(), "z");
    EXPECT_EQ(leaf.path(), "root/y/leaf");
}

}  // namespace
}  // namespace brindle::testing
