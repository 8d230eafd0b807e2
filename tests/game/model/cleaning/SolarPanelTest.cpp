/*
 * Checks that a panel's dirt is the green channel of a private mask copy, and that a brush stamp
 * lowers the mask and the running dirt sum together. The direct tests call PaintAt, while the last
 * one reaches the same stamping through pointer input, a camera and a mesh collider. The last
 * painted pixel, which starts at (0, 0), is kept between stamps and decides whether the next is
 * far enough away. Mask versions and dirty rectangles show what a renderer would have to send.
 */
#include "game/model/cleaning/SolarPanel.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace jw;

class SolarPanelTest : public test::EngineFixture {
 protected:
  // A mask of 40 x 40 with green 0.8 and a 5 x 5 brush of green 0.25.
  SolarPanel* Make(float maskGreen = 0.8f, float brushGreen = 0.25f) {
    SceneObject* o = CreateObject("SolarPanel");
    // The object stays inactive while the fields are filled, because activation is what copies and
    // sums the mask; activating earlier would find no mask to copy.
    o->SetActive(false);
    auto* panel = o->AddComponent<SolarPanel>();
    panel->dirtMaskTextureBase = Texture2D::Create(40, 40, Color{1.0f, maskGreen, 0.0f, 1.0f});
    panel->dirtBrush = Texture2D::Create(5, 5, Color{0.0f, brushGreen, 0.0f, 1.0f});
    panel->material = std::make_shared<Material>();
    o->SetActive(true);
    return panel;
  }
};

TEST_F(SolarPanelTest, CreationCopiesTheMaskAndSumsItsGreen) {
  SolarPanel* p = Make();
  ASSERT_TRUE(p->dirtMaskTexture);
  EXPECT_NE(p->dirtMaskTexture.get(), p->dirtMaskTextureBase.get());
  EXPECT_EQ(p->material->GetTexture("_DirtMask"), p->dirtMaskTexture);
  EXPECT_NEAR(p->dirtAmountTotal, 1600 * 0.8f, 0.01f);
  EXPECT_FLOAT_EQ(p->GetDirtAmount(), 1.0f);
}

TEST_F(SolarPanelTest, StampsKeepSevenPixelsApartAlongTheAxes) {
  SolarPanel* p = Make();
  EXPECT_FALSE(p->PaintAt(3, 3));  // within 7 of the start at (0, 0)
  EXPECT_TRUE(p->PaintAt(10, 10));
  // A refused stamp must not move the last painted pixel: had it moved to (13, 13), the next call
  // would be only 1 away and refused too.
  EXPECT_FALSE(p->PaintAt(13, 13));  // 3 right, 3 up: 6
  EXPECT_TRUE(p->PaintAt(14, 13));   // 4 right, 3 up: 7
  EXPECT_EQ(p->lastPaintPixelX, 14);
  EXPECT_EQ(p->lastPaintPixelY, 13);
}

TEST_F(SolarPanelTest, AStampLeavesTheBrushShareAndCoversItsSquare) {
  SolarPanel* p = Make();
  ASSERT_TRUE(p->PaintAt(10, 10));
  for (int x = 7; x <= 13; ++x) {
    for (int y = 7; y <= 13; ++y) {
      const bool inside = x >= 8 && x <= 12 && y >= 8 && y <= 12;
      const Color c = p->dirtMaskTexture->GetPixel(x, y);
      EXPECT_NEAR(c.g, inside ? 0.2f : 0.8f, 1e-5f) << x << "," << y;
      if (inside) {
        EXPECT_EQ(c.r, 0.0f);
      }
    }
  }
  // Each of the 25 pixels drops from 0.8 to 0.8 * 0.25 = 0.2, so the sum falls by 25 * 0.6 = 15.
  EXPECT_NEAR(p->dirtAmount, p->dirtAmountTotal - 25 * 0.6f, 1e-2f);
  EXPECT_EQ(p->dirtMaskTextureBase->GetPixel(10, 10).g, 0.8f);  // the authored mask is kept
  // A second stamp on the same square fades it again, geometrically.
  p->lastPaintPixelX = p->lastPaintPixelY = 0;
  // Without the reset above, the distance would be 0 and this stamp refused.
  ASSERT_TRUE(p->PaintAt(10, 10));
  EXPECT_NEAR(p->dirtMaskTexture->GetPixel(10, 10).g, 0.05f, 1e-5f);
}

TEST_F(SolarPanelTest, AStampIsUploadedAndOnlyWhatItChangedIsSent) {
  SolarPanel* p = Make();
  Texture2D& mask = *p->dirtMaskTexture;
  mask.TakeAllChanges();  // the renderer sent the fresh copy whole
  const uint64_t drawn = mask.Version();
  ASSERT_TRUE(p->PaintAt(10, 10));
  EXPECT_GT(mask.Version(), drawn);
  EXPECT_EQ(mask.TakeDirtyRect(), (RectInt{8, 8, 5, 5}));
  // A stamp skipped for being too close uploads nothing.
  const uint64_t after = mask.Version();
  EXPECT_FALSE(p->PaintAt(12, 12));
  EXPECT_EQ(mask.Version(), after);
}

TEST_F(SolarPanelTest, BrushPixelsOffTheMaskAreNotCounted) {
  SolarPanel* p = Make(1.0f, 0.0f);
  // The brush spans 37 to 41 but the mask ends at 39; brush green 0 takes the full 1.0 from each
  // of the 9 pixels left.
  ASSERT_TRUE(p->PaintAt(39, 39));  // only a 3 x 3 corner is on the mask
  EXPECT_NEAR(p->dirtAmountTotal - p->dirtAmount, 9.0f, 1e-3f);
  EXPECT_EQ(p->dirtMaskTexture->GetPixel(0, 0).g, 1.0f);  // nothing wrapped round
}

TEST_F(SolarPanelTest, DraggingThePointerOverThePanelCleansIt) {
  engine.Service<Input>().SetScreenSize(200, 200);
  SceneObject* cam = CreateObject("Main Camera");
  cam->GetTransform().SetPosition({0, 3, 0});
  cam->GetTransform().SetEulerAngles({90, 0, 0});  // looking straight down
  cam->AddComponent<Camera>();
  SolarPanel* p = Make(1.0f, 0.0f);
  p->GetSceneObject()->AddComponent<MeshCollider>()->SetSharedMesh(MeshBuilder::Plane(2, 2));
  StepFrame();
  Input& in = engine.Service<Input>();
  const auto frame = [&](PointerPhase phase, Vector2 at) {
    in.BeginFrame();
    in.PushPointer({0, phase, at});
    StepFrame();
  };
  const uint64_t before = p->dirtMaskTexture->Version();
  // The centre of the 200 x 200 screen looks straight down at the panel's middle, far enough from
  // pixel (0, 0) to be stamped.
  frame(PointerPhase::Press, {100, 100});
  const float afterPress = p->GetDirtAmount();
  EXPECT_LT(afterPress, 1.0f);
  const uint64_t afterPressVersion = p->dirtMaskTexture->Version();
  EXPECT_GT(afterPressVersion, before);  // what the screen shows changes with the count
  frame(PointerPhase::Drag, {130, 100});
  EXPECT_LT(p->GetDirtAmount(), afterPress);
  EXPECT_GT(p->dirtMaskTexture->Version(), afterPressVersion);
  frame(PointerPhase::Release, {160, 100});
  // Read after the release frame, so the check holds whether or not the release itself stamps.
  const float released = p->GetDirtAmount();
  in.BeginFrame();
  StepFrame();
  EXPECT_EQ(p->GetDirtAmount(), released);
}

}  // namespace
