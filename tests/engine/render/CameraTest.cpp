/*
 * Checks which camera counts as the main one and how a camera maps between screen pixels, world
 * rays and clip space. The tests put cameras on fresh scene objects through MakeCamera; the
 * mapping tests then fix a pixel size and compare rays or projected points with values worked out
 * from the geometry. Screen y grows upward, and an unrotated camera looks along +Z.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.h"
#include "engine/math/Mathf.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class CameraTest : public test::EngineFixture {
 protected:
  Camera* MakeCamera(const char* name) { return CreateObject(name)->AddComponent<Camera>(); }
};

TEST_F(CameraTest, MainIsTheFirstMarkedCameraElseTheFirstCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* ui = MakeCamera("ui");
  EXPECT_EQ(Camera::Main(), ui);
  Camera* view = MakeCamera("view");
  view->SetMainCamera(true);
  EXPECT_EQ(Camera::Main(), view);
  view->GetSceneObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), ui);
  view->GetSceneObject()->SetActive(true);
  // A frame is stepped after the destroy, so that it has taken effect before the lookup is
  // repeated.
  Destroy(view->GetSceneObject());
  StepFrame();
  EXPECT_EQ(Camera::Main(), ui);
}

TEST_F(CameraTest, ScreenCentreRayLooksAlongForward) {
  // Without a pixel size override the camera works from this screen size, which makes (400, 300)
  // the exact centre.
  engine.Service<Input>().SetScreenSize(800, 600);
  Camera* cam = MakeCamera("cam");
  cam->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  cam->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  const Ray r = cam->ScreenPointToRay(Vector2{400.0f, 300.0f});
  EXPECT_NEAR(r.origin.x, 1.0f, 1e-5f);
  EXPECT_NEAR(r.direction.x, 1.0f, 1e-5f);  // yaw 90 faces +X
  EXPECT_NEAR(r.direction.y, 0.0f, 1e-5f);
}

TEST_F(CameraTest, TopEdgeRayIsHalfTheFieldOfViewUp) {
  Camera* cam = MakeCamera("cam");
  cam->SetPixelSizeOverride(1000, 500);
  cam->SetFieldOfView(60.0f);
  const Ray top = cam->ScreenPointToRay(Vector2{500.0f, 500.0f});
  EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * Mathf::Rad2Deg, 30.0f, 1e-3f);
  // Right edge: horizontal half-angle from the aspect of 2.
  const Ray right = cam->ScreenPointToRay(Vector2{1000.0f, 250.0f});
  // The aspect scales the tangent, not the angle: tan(30) is 0.577, times 2 is 1.155, which gives
  // about 49.1 degrees rather than 60.
  const float expected = std::atan(std::tan(30.0f * Mathf::Deg2Rad) * 2.0f) * Mathf::Rad2Deg;
  EXPECT_NEAR(std::atan2(right.direction.x, right.direction.z) * Mathf::Rad2Deg, expected, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
  Camera* cam = MakeCamera("cam");
  cam->SetPixelSizeOverride(640, 480);
  cam->GetTransform().SetEulerAngles({20.0f, -35.0f, 0.0f});
  const Ray r = cam->ScreenPointToRay(Vector2{100.0f, 400.0f});
  // Every point on the ray must land on the same pixel, so the distance of 5 is arbitrary.
  const Vector3 p = cam->WorldToScreenPoint(r.GetPoint(5.0f));
  EXPECT_NEAR(p.x, 100.0f, 1e-2f);
  EXPECT_NEAR(p.y, 400.0f, 1e-2f);
  EXPECT_GT(p.z, 0.0f);
}

TEST_F(CameraTest, ProjectionPutsAPointAheadInsideTheClipBox) {
  Camera* cam = MakeCamera("cam");
  cam->SetPixelSizeOverride(800, 600);
  const Matrix4x4 vp = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
  const Vector3 ndc = vp.MultiplyPoint({0.0f, 0.0f, 10.0f});
  EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
  const Vector3 behind = vp.MultiplyPoint({0.0f, 0.0f, 0.1f});  // nearer than the near plane
  EXPECT_LT(behind.z, -1.0f);
}

}  // namespace
}  // namespace jw
