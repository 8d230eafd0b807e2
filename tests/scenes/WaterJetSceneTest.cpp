// The player's water as the rig builds it (scenekit::BuildPlayer): the spray aimed at a wall or
// a floor by hand, the look's ribbons and particles stepped frame by frame.
// The counting operator new below pairs malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/EffectGeometry.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/cleaning/WatersprayController.h"
#include "game/model/tools/EquippedTools.h"
#include "game/ui/look/WaterJetLook.h"
#include "scenes/PlayerRig.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

// Every allocation of this test program, counted: the long spray must take none once warm.
namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace jetwash;
using jw::Vector3;

namespace {

class WaterJetSceneTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    jw::PreferenceStore::Current().DeleteAll();
    root = jw::CreateObject("Level");
    rig = scenekit::BuildPlayer(&root->GetTransform());
    look = rig.spray->GetComponent<look::WaterJetLook>();
    hose = rig.hose->GetComponent<Cleaning>();
  }
  void TearDown() override {
    EquippedTools::SetCatalogue(nullptr);
    jw::PreferenceStore::Current().DeleteAll();
  }
  void Gun(int w, int h) {
    EquippedTools::SetCatalogue(cleaningtest::Catalogue({{w, h}}));
    hose->UpdateTool();
  }
  // A solid box for the water to hit.
  void Box(Vector3 centre, Vector3 size) {
    jw::SceneObject* o = jw::CreateObject("Box");
    o->GetTransform().SetPosition(centre);
    o->AddComponent<jw::BoxCollider>()->SetSize(size);
  }
  void SprayAt(Vector3 target, int frames = 30) {
    rig.spray->SetActive(true);
    rig.spray->GetTransform().LookAt(target);
    StepFrames(frames);
  }
  jw::ParticleSystem* Droplets() { return look->droplets.Get(); }
  jw::ParticleSystem* Foam() { return look->foam.Get(); }
  jw::ParticleSystem* Runoff() { return look->runoff.Get(); }
  float LargestFoam() {
    float s = 0.0f;
    for (const auto& p : Foam()->Particles()) s = std::max(s, p.size);
    return s;
  }

  jw::SceneObject* root = nullptr;
  scenekit::PlayerRig rig;
  look::WaterJetLook* look = nullptr;
  Cleaning* hose = nullptr;
};

// A wall 3 m ahead of the player.
constexpr float kWallZ = 3.0f;

TEST_F(WaterJetSceneTest, TheJetRunsFromTheNozzleToTheHitAndSplashesThere) {
  Gun(12, 12);
  Box({0.0f, 0.0f, kWallZ + 0.5f}, {8.0f, 8.0f, 1.0f});
  SprayAt({0.2f, 0.2f, kWallZ});
  ASSERT_TRUE(look->Shape().hit);
  const jw::StreamRibbon* core = look->core.Get();
  EXPECT_NEAR((core->start - rig.spray->GetTransform().Position()).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(core->end.z, kWallZ, 5e-3f);
  EXPECT_LT(core->startWidth, core->endWidth);
  EXPECT_EQ(look->mist->end, core->end);
  EXPECT_FALSE(look->fan->Enabled());  // a square footprint: one round stream
  // Droplets fly back off the wall towards the player; foam lies on it; runoff slides down it.
  ASSERT_GT(Droplets()->ParticleCount(), 10);
  for (const auto& p : Droplets()->Particles()) EXPECT_LT(p.position.z, kWallZ + 1e-3f);
  ASSERT_GT(Foam()->ParticleCount(), 0);
  for (const auto& p : Foam()->Particles()) EXPECT_NEAR(p.normal.z, -1.0f, 1e-4f);
  ASSERT_GT(Runoff()->ParticleCount(), 0);
  for (const auto& p : Runoff()->Particles()) {
    EXPECT_LT(p.velocity.y, 0.0f);
    EXPECT_NEAR(p.velocity.z, 0.0f, 1e-5f);  // along the wall, not off it
  }
}

TEST_F(WaterJetSceneTest, AFloorSplashesWithoutRunoffAndNoHitMeansNoSplash) {
  Gun(12, 12);
  Box({0.0f, -1.5f, 2.0f}, {8.0f, 1.0f, 8.0f});  // its top at y = -1
  SprayAt({0.2f, -1.0f, 1.5f});
  ASSERT_TRUE(look->Shape().hit);
  EXPECT_GT(Droplets()->ParticleCount(), 0);
  EXPECT_EQ(Runoff()->ParticleCount(), 0);
  // Up at the sky: the jet runs to its reach, nothing splashes and the old drops die out.
  SprayAt(rig.spray->GetTransform().Position() + Vector3{0.0f, 5.0f, 1.0f}, 60);
  EXPECT_FALSE(look->Shape().hit);
  EXPECT_NEAR((look->core->end - look->core->start).Magnitude(), rig.spray->GetComponent<WatersprayController>()->maxDistance, 1e-3f);
  EXPECT_EQ(Droplets()->ParticleCount(), 0);
  EXPECT_EQ(Foam()->ParticleCount(), 0);
}

TEST_F(WaterJetSceneTest, ABiggerFootprintThrowsABiggerSplash) {
  Box({0.0f, 0.0f, kWallZ + 0.5f}, {8.0f, 8.0f, 1.0f});
  Gun(12, 12);
  SprayAt({0.2f, 0.2f, kWallZ}, 20);
  const float smallFoam = LargestFoam();
  const int smallDrops = Droplets()->ParticleCount();
  const float smallMist = look->mist->endWidth;
  rig.spray->SetActive(false);
  Gun(32, 32);
  SprayAt({0.2f, 0.2f, kWallZ}, 20);
  EXPECT_GT(LargestFoam(), smallFoam * 2.0f);
  EXPECT_GT(Droplets()->ParticleCount(), smallDrops);
  EXPECT_GT(look->mist->endWidth, smallMist * 2.0f);
}

// The wide gun's footprint is a fan across the spray's right; R (the hose's rotation) rolls the
// spray and the fan stands up with it.
TEST_F(WaterJetSceneTest, AnOblongFootprintIsAFanThatTurnsWithTheHose) {
  Gun(24, 14);
  Box({0.0f, 0.0f, kWallZ + 0.5f}, {8.0f, 8.0f, 1.0f});
  SprayAt({0.2f, 0.2f, kWallZ});
  const jw::StreamRibbon* fan = look->fan.Get();
  ASSERT_TRUE(fan->Enabled());
  EXPECT_GT(std::fabs(fan->spreadAxis.x), 0.95f);
  EXPECT_NEAR(fan->endWidth, 24 * look::kFootprintMetresPerPixel, 1e-5f);
  hose->ToggleHoseRotation();
  StepFrame();
  EXPECT_GT(std::fabs(fan->spreadAxis.y), 0.95f);
  hose->ToggleHoseRotation();
  StepFrame();
  EXPECT_GT(std::fabs(fan->spreadAxis.x), 0.95f);
}

TEST_F(WaterJetSceneTest, OnACleanSpotTheSplashTurnsToADryGlitter) {
  Gun(12, 12);
  Box({0.0f, 0.0f, kWallZ + 0.5f}, {8.0f, 8.0f, 1.0f});
  SprayAt({0.2f, 0.2f, kWallZ}, 10);
  EXPECT_EQ(Droplets()->Particles().back().color, look::WaterJetLook::kWetDrops);
  CleaningEvents::Current().sprayOnCleanSpot.Invoke(true);
  StepFrames(3);
  EXPECT_EQ(Droplets()->Particles().back().color, look::WaterJetLook::kDryDrops);
  EXPECT_EQ(Foam()->Particles().back().color, look::WaterJetLook::kDryFoam);
  CleaningEvents::Current().sprayOnCleanSpot.Invoke(false);
  StepFrames(3);
  EXPECT_EQ(Droplets()->Particles().back().color, look::WaterJetLook::kWetDrops);
}

TEST_F(WaterJetSceneTest, LowQualityThrowsHalfTheDropletsAndNoHaze) {
  Gun(12, 12);
  Box({0.0f, 0.0f, kWallZ + 0.5f}, {8.0f, 8.0f, 1.0f});
  jw::QualitySettings::SetNames({"Low", "Medium", "High"});
  const int before = jw::QualitySettings::GetQualityLevel();
  jw::QualitySettings::SetQualityLevel(2);
  SprayAt({0.2f, 0.2f, kWallZ}, 12);
  const int highDrops = Droplets()->ParticleCount();
  EXPECT_GT(look->haze->ParticleCount(), 0);
  rig.spray->SetActive(false);
  jw::QualitySettings::SetQualityLevel(0);
  SprayAt({0.2f, 0.2f, kWallZ}, 12);
  jw::QualitySettings::SetQualityLevel(before);
  EXPECT_EQ(look->haze->ParticleCount(), 0);
  EXPECT_NEAR(Droplets()->ParticleCount(), highDrops / 2, 3);
}

// Minutes of spraying, swept over the wall: the particles stay within their systems' limits,
// and once the first seconds have filled them the water's look (its emission, its particles'
// simulation and the vertex batch the renderer builds from them) adds no allocation to a frame:
// the same sweep allocates as much with the look as without it.
TEST_F(WaterJetSceneTest, ALongSprayStaysBoundedAndAllocatesNothingOnceWarm) {
  Gun(24, 14);
  Box({0.0f, 0.0f, kWallZ + 0.5f}, {8.0f, 8.0f, 1.0f});
  std::vector<jw::EffectVertex> batch;
  const auto sweep = [&](int frames) {
    const long before = allocations.load();
    for (int frame = 0; frame < frames; ++frame) {
      const float a = static_cast<float>(frame) * 0.01f;
      rig.spray->GetTransform().LookAt({std::sin(a) * 1.5f, std::cos(a * 0.7f), kWallZ});
      StepFrame();
      batch.clear();
      for (const jw::StreamRibbon* r : {look->core.Get(), look->mist.Get(), look->fan.Get()}) r->AppendRibbon({0, 0.4f, 0}, batch);
      for (jw::ParticleSystem* ps : {Droplets(), Foam(), Runoff(), look->haze.Get()}) {
        EXPECT_LE(ps->ParticleCount(), ps->Main().maxParticles);
        jw::AppendParticleQuads(*ps, {0, 0.4f, 0}, Vector3::Right(), Vector3::Up(), batch);
      }
    }
    return allocations.load() - before;
  };
  SprayAt({0.2f, 0.2f, kWallZ}, 10);
  sweep(6000);
  EXPECT_GT(Droplets()->ParticleCount(), 0);
  const long withLook = sweep(1200);
  look->SetEnabled(false);
  const long without = sweep(1200);
  EXPECT_EQ(Droplets()->ParticleCount(), 0);
  EXPECT_EQ(withLook, without);
}

}  // namespace
