/*
 * Checks rotations by what they do to vectors rather than by their four components, since a
 * quaternion and its negation are the same rotation. Euler angles are tried against known results,
 * then read back and set again, with most effort near a pitch of 90 degrees. Building a rotation
 * from directions and undoing one by its inverse come last.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

namespace jw {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A rotation in degrees, a vector to turn and where it must end up.
struct EulerCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionTest, EulerRotatesKnownVectors) {
  const EulerCase cases[] = {
      {{30, 0, 0}, {0, 0, 1}, {0, -0.5f, 0.8660254f}},  // pitch down
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},               // turn right
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},               // roll
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      // Z first, then X, then Y: roll 90 sends right to up, pitch 90 sends up to forward,
      // yaw 90 sends forward to right.
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
  // Each pair holds the angles set and the angles expected back, wrapped into one turn: -30
  // becomes 330 and 400 becomes 40.
  const Vector3 cases[][2] = {
      {{30, 0, 0}, {30, 0, 0}},     {{-30, 0, 0}, {330, 0, 0}},  {{0, -90, 0}, {0, 270, 0}},
      {{10, 20, 30}, {10, 20, 30}}, {{45, 400, -10}, {45, 40, 350}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c[0].x << "," << c[0].y << "," << c[0].z);
    const Vector3 back = Quaternion::Euler(c[0]).EulerAngles();
    ExpectNear(back, c[1], 2e-3f);
    EXPECT_GE(back.x, 0.0f);
    EXPECT_LT(back.y, 360.0f);
  }
}

TEST(QuaternionTest, EulerAnglesReadBackTheSameRotationNearThePoles) {
  // Set, read back, set again: the two rotations must move every axis to the same place.
  const float pitches[] = {89.0f, 89.9f, 89.99f, 89.999f, 90.0f, 90.001f, 90.2f, 90.5f, 91.0f,
                           -89.9f, -89.999f, -90.0f, -90.2f, 269.8f, 270.0f};
  // Yaw and roll are varied separately and together because near the poles they turn about almost
  // the same axis.
  const float yawRolls[][2] = {{0, 30}, {30, 0}, {45, 60}, {200, -75}, {0, 0}, {359, 1}};
  for (const float pitch : pitches) {
    for (const auto& yr : yawRolls) {
      const Quaternion set = Quaternion::Euler(pitch, yr[0], yr[1]);
      const Vector3 back = set.EulerAngles();
      SCOPED_TRACE(testing::Message() << "set " << pitch << "," << yr[0] << "," << yr[1] << " read " << back.x
                                      << "," << back.y << "," << back.z);
      // At a pitch of 90 many yaw and roll pairs give one rotation, so the angles read back may
      // rightly differ from those set. The rotated axes are compared instead.
      const Quaternion again = Quaternion::Euler(back);
      for (const Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        ExpectNear(again * axis, set * axis, 2e-6f);
      }
      for (const float angle : {back.x, back.y, back.z}) {
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
      }
    }
  }
}

TEST(QuaternionTest, LookRotationFacesTheDirection) {
  // Straight up and almost straight down are included because there the direction lies along the
  // up vector, which then cannot settle the roll.
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0.001f}};
  for (const Vector3& d : dirs) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
    ExpectNear(Quaternion::LookRotation(d) * Vector3::Forward(), d.Normalized(), 1e-3f);
  }
  // Up stays up when looking level.
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::Up(), {0, 1, 0});
}

TEST(QuaternionTest, FromToRotationAndInverse) {
  const Quaternion q = Quaternion::FromToRotation({0, 0, 1}, {0, 1, 0});
  ExpectNear(q * Vector3{0, 0, 1}, {0, 1, 0});
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3});
  // Opposite vectors leave the turning axis open, so the test asks just where the vector ends.
  ExpectNear(Quaternion::FromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3{0, 0, 1}, {0, 0, -1});
}

}  // namespace
}  // namespace jw
