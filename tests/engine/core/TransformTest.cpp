/*
 * Checks transform arithmetic against values worked out by hand: axes from Euler angles, world and
 * local poses through a parent, reparenting, looking at a point and lookup by path. The fixture
 * supplies the engine in which the objects are created. Angles are in degrees, with +Z forward, +X
 * right and +Y up at rest.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// Compares part by part with a tolerance, since the rotations go through floating-point
// trigonometry.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = test::EngineFixture;

TEST_F(TransformTest, DirectionsFollowEulerAngles) {
  struct Case {
    Vector3 euler;
    Vector3 forward, right, up;
  };
  // A positive X angle tips forward down: at 30 degrees it is (0, -sin 30, cos 30). A Y angle of
  // 90 turns forward to +X, and a Z angle of 90 turns right to +Y.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{30, 0, 0}, {0, -0.5f, 0.8660254f}, {1, 0, 0}, {0, 0.8660254f, 0.5f}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
  };
  SceneObject* o = CreateObject("o");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    o->GetTransform().SetEulerAngles(c.euler);
    ExpectNear(o->GetTransform().Forward(), c.forward);
    ExpectNear(o->GetTransform().Right(), c.right);
    ExpectNear(o->GetTransform().Up(), c.up);
  }
}

TEST_F(TransformTest, ChildWorldPoseComposesThroughParent) {
  SceneObject* parent = CreateObject("parent");
  SceneObject* child = CreateObject("child", &parent->GetTransform());
  parent->GetTransform().SetPosition({1, 2, 3});
  parent->GetTransform().SetEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  child->GetTransform().SetLocalPosition({0, 0, 1});

  // Local (0,0,1) is scaled to (0,0,2), turned to (2,0,0), then moved by (1,2,3).
  ExpectNear(child->GetTransform().Position(), {3, 2, 3});  // forward of the parent is +X, scaled 2
  ExpectNear(child->GetTransform().Forward(), {1, 0, 0});
  ExpectNear(child->GetTransform().LossyScale(), {2, 2, 2});
  ExpectNear(child->GetTransform().InverseTransformPoint({3, 2, 3}), {0, 0, 0});

  child->GetTransform().SetPosition({1, 2, 5});
  // The world offset from the parent is (0,0,2). The parent's right is -Z, so that is -2 along
  // local X, and dividing by the scale of 2 gives -1.
  ExpectNear(child->GetTransform().LocalPosition(), {-1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
  SceneObject* a = CreateObject("a");
  SceneObject* b = CreateObject("b");
  SceneObject* child = CreateObject("child", &a->GetTransform());
  a->GetTransform().SetPosition({5, 0, 0});
  b->GetTransform().SetPosition({0, 0, 10});
  b->GetTransform().SetEulerAngles({0, 180, 0});
  child->GetTransform().SetLocalPosition({1, 1, 1});
  child->GetTransform().SetLocalEulerAngles({0, 45, 0});

  const Vector3 worldPos = child->GetTransform().Position();
  const Vector3 worldFwd = child->GetTransform().Forward();
  // The child stands at world (6,1,1). Under b, which is turned by 180 degrees at (0,0,10), its
  // local position has to become (-6,1,9) to stay there.
  child->GetTransform().SetParent(&b->GetTransform(), true);
  ExpectNear(child->GetTransform().Position(), worldPos);
  ExpectNear(child->GetTransform().Forward(), worldFwd);
  EXPECT_EQ(child->GetTransform().Parent(), &b->GetTransform());
  // The old parent must drop the child from its list, not just lose the child's link to it.
  EXPECT_EQ(a->GetTransform().ChildCount(), 0);

  // Without keeping the world pose the local values stay and the world pose moves with b.
  child->GetTransform().SetParent(&a->GetTransform(), false);
  const Vector3 local = child->GetTransform().LocalPosition();
  child->GetTransform().SetParent(&b->GetTransform(), false);
  ExpectNear(child->GetTransform().LocalPosition(), local);
  // The expected world position is the unchanged local one seen through b.
  ExpectNear(child->GetTransform().Position(), b->GetTransform().TransformPoint(local));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  SceneObject* o = CreateObject("o");
  o->GetTransform().SetPosition({1, 1, 1});
  o->GetTransform().LookAt(Vector3{1, 1, 5});
  ExpectNear(o->GetTransform().Forward(), {0, 0, 1});
  o->GetTransform().LookAt(Vector3{4, 5, 1});
  // The target lies (3,4,0) away, so forward is (0.6,0.8,0).
  ExpectNear(o->GetTransform().Forward(), Vector3{3, 4, 0}.Normalized());
  // Right being the cross product of world up and forward means the object looks without roll;
  // here it is (0,0,-1).
  ExpectNear(o->GetTransform().Right() * 1.0f, Vector3::Cross(Vector3::Up(), o->GetTransform().Forward()).Normalized());
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnChild) {
  SceneObject* a = CreateObject("a");
  SceneObject* b = CreateObject("b", &a->GetTransform());
  // Accepting this would close a loop in the hierarchy, and a walk up the parents would not end.
  // The refused call leaves both links as they were.
  a->GetTransform().SetParent(&b->GetTransform());
  EXPECT_EQ(a->GetTransform().Parent(), nullptr);
  EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());
}

TEST_F(TransformTest, FindsChildrenByPath) {
  SceneObject* root = CreateObject("root");
  SceneObject* hud = CreateObject("Hud", &root->GetTransform());
  SceneObject* label = CreateObject("Label", &hud->GetTransform());
  // A slash separates the levels, and the path starts below the transform it is called on. A
  // missing step gives null, not the last match.
  EXPECT_EQ(root->GetTransform().Find("Hud/Label"), &label->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("Hud/Missing"), nullptr);
}

}  // namespace
}  // namespace jw
