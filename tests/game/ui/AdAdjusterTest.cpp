/*
 * Checks that a content rectangle makes room for the banner advert by raising its bottom edge, and
 * drops back when the banner hides. The adjuster takes the height from the menu manager, which
 * needs the canvas and banner label set in SetUp. Once a non-zero height is measured it is stored
 * and reused, so later changes to the label have no effect.
 */
#include "game/ui/AdAdjuster.h"

#include <gtest/gtest.h>

#include "tests/game/ui/UiFixture.h"

namespace jw {
namespace {

class AdAdjusterTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    manager = MakeManager(MakeMenu("Main"));
    manager->uiCanvasRect = canvas->GetRectTransform();
    SceneObject* label = test::MakeElement("BannerLabel", canvas->GetTransform(), {960, 60}, {1920, 40});
    manager->bannerAdLabelRect = RectOf(label);
    SceneObject* content = CreateObject("Content", &canvas->GetTransform());
    rect = RectOf(content);
    rect->Stretch();
    // The left inset of 12 is there to show that only the bottom moves: x must still be 12 with
    // the banner up.
    rect->SetOffsetMin({12.0f, 0.0f});
    adjuster = content->AddComponent<AdAdjuster>();
    adjuster->rectHolder = rect;
    StepFrame();
  }
  MenuManager* manager = nullptr;
  RectTransform* rect = nullptr;
  AdAdjuster* adjuster = nullptr;
};

TEST_F(AdAdjusterTest, BottomFollowsTheBannerAndReturnsWithinAFrame) {
  EXPECT_EQ(adjuster->minOffset, (Vector2{12.0f, 0.0f}));
  ShowBannerNow();
  StepFrame();
  // Padded height is the banner's share of the 1080 high canvas plus the 40 high label.
  const float padded = 1080.0f * KTBanner::kHeightShareOfCanvas + 40.0f;
  EXPECT_NEAR(rect->OffsetMin().y, padded, 1e-3f);
  EXPECT_EQ(rect->OffsetMin().x, 12.0f);
  KTAdvertManager::Banner().Hide();
  StepFrame();
  EXPECT_EQ(rect->OffsetMin().y, 0.0f);
  // Back again: the stored height is used without measuring (a changed label would show it).
  manager->bannerAdLabelRect->SetSizeDelta({1920, 400});
  ShowBannerNow();
  StepFrame();
  EXPECT_NEAR(rect->OffsetMin().y, padded, 1e-3f);
}

TEST_F(AdAdjusterTest, UnpaddedHeightLeavesOutTheFrame) {
  adjuster->usePaddedHeight = false;
  ShowBannerNow();
  StepFrame();
  EXPECT_NEAR(rect->OffsetMin().y, 1080.0f * KTBanner::kHeightShareOfCanvas, 1e-3f);
}

// A measurement of 0 must not be stored as final, or the content would stay under the banner after
// the canvas becomes available.
TEST_F(AdAdjusterTest, ZeroMeasurementIsRetried) {
  adjuster->usePaddedHeight = false;
  manager->uiCanvasRect = nullptr;  // measures 0
  ShowBannerNow();
  StepFrame();
  EXPECT_EQ(rect->OffsetMin().y, 0.0f);
  EXPECT_EQ(adjuster->bannerHeight, 0.0f);
  manager->uiCanvasRect = canvas->GetRectTransform();
  StepFrame();
  EXPECT_GT(adjuster->bannerHeight, 0.0f);
  EXPECT_EQ(rect->OffsetMin().y, adjuster->bannerHeight);
}

}  // namespace
}  // namespace jw
