/*
 * Checks a spray that casts parallel rays forward from points on a line between two child objects
 * and shows one splash at the nearest hit. SetUp wires the rig, and the first StepFrame makes the
 * component read its maximum distance and default splash scale from the authored splash. That same
 * frame already casts, so a wall placed beforehand is hit at once. Each later StepFrame casts
 * again, which is how the tests see the splash and particles switch on and off.
 */
#include "game/model/cleaning/WatersprayController.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/support/EngineFixture.h"

namespace {

class WatersprayControllerTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    sprayObject = jw::CreateObject("Spray");
    start = jw::CreateObject("ScanStart", &sprayObject->GetTransform());
    start->GetTransform().SetLocalPosition({-0.25f, 0.0f, 0.0f});
    end = jw::CreateObject("ScanEnd", &sprayObject->GetTransform());
    end->GetTransform().SetLocalPosition({0.25f, 0.0f, 0.0f});
    splash = jw::CreateObject("Splash");
    splash->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    splash->GetTransform().SetLocalScale({2.0f, 3.0f, 4.0f});
    splashRenderer = splash->AddComponent<jw::MeshRenderer>();
    particles = jw::CreateObject("SplashParticles")->AddComponent<jw::ParticleSystem>();
    // The fields can be assigned after the component is added because it first reads them in the
    // first StepFrame; a test can still change them until then.
    spray = sprayObject->AddComponent<WatersprayController>();
    spray->raycastScanStart = start;
    spray->raycastScanEnd = end;
    spray->waterSplash = splash;
    spray->waterSplashParticle = particles;
  }
  // A thin wall across one ray at x, its face `distance` in front of the spray.
  jw::SceneObject* Wall(float x, float distance, float width = 0.04f) {
    jw::SceneObject* w = jw::CreateObject("Wall");
    // The box is 0.1 deep and placed by its centre, so half of that is added to put the near face
    // at the given distance.
    w->GetTransform().SetPosition({x, 0.0f, distance + 0.05f});
    w->AddComponent<jw::BoxCollider>()->SetSize({width, 1.0f, 0.1f});
    return w;
  }
  jw::SceneObject* sprayObject = nullptr;
  jw::SceneObject* start = nullptr;
  jw::SceneObject* end = nullptr;
  jw::SceneObject* splash = nullptr;
  jw::MeshRenderer* splashRenderer = nullptr;
  jw::ParticleSystem* particles = nullptr;
  WatersprayController* spray = nullptr;
};

TEST_F(WatersprayControllerTest, StartTakesTheAuthoredLayoutAndHidesTheSplash) {
  // Playing beforehand gives the last check its meaning: the first frame has to stop the particles
  // itself.
  particles->Play();
  StepFrame();
  EXPECT_FLOAT_EQ(spray->maxDistance, 10.0f);
  EXPECT_EQ(spray->WaterSplashDefaultScale(), (jw::Vector3{2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(spray->WaterSplashMeshrenderer(), splashRenderer);
  EXPECT_FALSE(splashRenderer->Enabled());
  EXPECT_FALSE(particles->IsPlaying());
}

TEST_F(WatersprayControllerTest, SixRaysStartOneTenthApartFromStartToEnd) {
  struct Case {
    float x;
    bool hit;
  };
  // Rays start at -0.25, -0.15, -0.05, 0.05, 0.15 and 0.25.
  for (const Case c : {Case{-0.25f, true}, Case{0.25f, true}, Case{0.05f, true}, Case{0.2f, false}, Case{-0.1f, false},
                       Case{0.3f, false}}) {
    // At 0.04 wide, a wall touches one ray or none: at 0.2 it spans 0.18 to 0.22 and falls between
    // the rays at 0.15 and 0.25.
    jw::SceneObject* wall = Wall(c.x, 4.0f);
    StepFrame();
    EXPECT_EQ(splashRenderer->Enabled(), c.hit) << c.x;
    EXPECT_EQ(particles->IsPlaying(), c.hit) << c.x;
    jw::Destroy(wall);
    StepFrame();
  }
}

TEST_F(WatersprayControllerTest, NearestHitWinsAndSitsOnTheSpraysOwnLine) {
  // The nearest wall stands on the middle one of the three rays, so keeping simply the first or
  // the last hit would fail.
  Wall(-0.25f, 3.0f);
  Wall(-0.15f, 2.5f);
  Wall(-0.05f, 2.8f);
  StepFrame();
  ASSERT_TRUE(splashRenderer->Enabled());
  const jw::Vector3 p = splash->GetTransform().Position();
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);  // on the spray's centre line, not the ray's
  EXPECT_NEAR(p.z, 2.5f - 0.01f, 1e-4f);
}

TEST_F(WatersprayControllerTest, NoHitHidesTheSplashAndStopsTheParticles) {
  jw::SceneObject* wall = Wall(0.05f, 4.0f);
  StepFrame();
  ASSERT_TRUE(particles->IsPlaying());
  jw::Destroy(wall);
  StepFrame();  // the wall is freed at the end of this frame
  StepFrame();
  EXPECT_FALSE(splashRenderer->Enabled());
  EXPECT_FALSE(particles->IsPlaying());
}

TEST_F(WatersprayControllerTest, SplashWidthFollowsTheCurveOfTheDistance) {
  spray->waterHitXScaleCurve = jw::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
  Wall(0.05f, 5.0f, 0.6f);  // every ray hits at half the maximum distance
  StepFrame();
  // A hit at 5 of 10 reads the curve at 0.5, giving 0.75, which multiplies the authored width of
  // 2.0 to 1.5; height and depth stay as authored.
  EXPECT_NEAR(splash->GetTransform().LocalScale().x, 0.75f * 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(splash->GetTransform().LocalScale().y, 3.0f);
  EXPECT_FLOAT_EQ(splash->GetTransform().LocalScale().z, 4.0f);
}

TEST_F(WatersprayControllerTest, HitsBeyondTheMaximumDistanceDoNotCount) {
  // The maximum is 10, the splash's authored distance, so a face at 10.5 is out of reach.
  Wall(0.05f, 10.5f, 0.6f);
  StepFrame();
  EXPECT_FALSE(splashRenderer->Enabled());
}

TEST_F(WatersprayControllerTest, DegenerateScanLinesStillCastFromTheStart) {
  end->GetTransform().SetLocalPosition({-0.25f, 0.0f, 0.0f});  // same place as the start
  Wall(-0.25f, 4.0f);
  StepFrame();
  EXPECT_TRUE(splashRenderer->Enabled());
  spray->rayCount = 0;  // no division by zero: one ray from the start
  StepFrame();
  EXPECT_TRUE(splashRenderer->Enabled());
  // The count is of gaps between rays, not of rays: 0 still casts the one at the start, and -1 is
  // the first value that casts none.
  spray->rayCount = -1;  // no ray at all
  StepFrame();
  EXPECT_FALSE(splashRenderer->Enabled());
}

}  // namespace
