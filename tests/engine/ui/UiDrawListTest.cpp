/*
 * Checks the list of items to draw that is built from the canvases: which graphics it holds, in
 * what order, and with what final colour, corners and fill. Each call builds the list from the
 * scene as it stands, so the tests change objects and simply build again.
 */
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class UiDrawListTest : public test::EngineFixture {};

TEST_F(UiDrawListTest, VisibleGraphicsInTreeOrderWithGroupAlpha) {
  // Half the reference size, so canvas units and pixels differ and a missing scale would show.
  Canvas* canvas = test::MakeCanvas(960, 540);
  SceneObject* panel = test::MakeElement("panel", canvas->GetTransform(), {960, 540}, {1920, 1080});
  auto* bg = panel->AddComponent<Image>();
  bg->SetColor({1, 0, 0, 0.5f});
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  SceneObject* label = test::MakeElement("label", panel->GetTransform(), {100, 100}, {200, 50});
  auto* text = label->AddComponent<Text>();
  text->SetText("hi");
  SceneObject* hidden = test::MakeElement("hidden", canvas->GetTransform(), {0, 0}, {10, 10});
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  auto* bar = test::MakeElement("bar", canvas->GetTransform(), {0, 0}, {10, 10})->AddComponent<Image>();
  bar->SetType(ImageType::Filled);
  bar->SetFillAmount(2.0f);

  const auto items = BuildUiDrawList();
  // Background, label and bar: a parent comes before its child, and the inactive element is left
  // out.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].graphic, bg);
  // The image's own 0.5 times the group's 0.5.
  EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
  // This corner lies on the right edge: 1920 units x 0.5 = 960 pixels.
  EXPECT_NEAR(items[0].corners[2].x, 960.0f, 1e-3f);
  EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items[1].runs->at(0).text, "hi");
  EXPECT_FLOAT_EQ(items[1].canvasScale, 0.5f);
  EXPECT_EQ(items[2].fillAmount, 1.0f);
}

TEST_F(UiDrawListTest, GraphicsWiredWhileInactiveAppearOnceShownAndGoWhenDestroyed) {
  Canvas* canvas = test::MakeCanvas();
  SceneObject* panel = CreateObject("panel", &canvas->GetTransform());
  panel->SetActive(false);
  SceneObject* icon = CreateObject("icon", &panel->GetTransform());
  auto* image = icon->AddComponent<Image>();  // before any RectTransform, on an inactive tree
  RectOf(icon)->Place({0.5f, 0.5f}, {10, 10});
  EXPECT_TRUE(BuildUiDrawList().empty());
  panel->SetActive(true);
  // Showing the panel is enough to bring in the icon below it, which was never touched itself.
  ASSERT_EQ(BuildUiDrawList().size(), 1u);
  Destroy(image);
  EXPECT_TRUE(BuildUiDrawList().empty());  // gone at once, freed at the end of the frame
  StepFrame();
  EXPECT_TRUE(BuildUiDrawList().empty());
  // The rectangle outlives its image, so it must not keep a pointer to the freed component.
  EXPECT_TRUE(RectOf(icon)->Graphics().empty());
}

TEST(ImageFillTest, FillAmountIsClamped) {
  // This test has no fixture, so it makes its own engine, which must exist before the object is
  // created.
  Engine e;
  auto* img = CreateObject("i")->AddComponent<Image>();
  img->SetFillAmount(-1.0f);
  EXPECT_EQ(img->FillAmount(), 0.0f);
  // NaN compares false with every bound, so a clamp made only of comparisons could let it through.
  // It has to come out as 0.
  img->SetFillAmount(std::nanf(""));
  EXPECT_EQ(img->FillAmount(), 0.0f);
  img->SetFillAmount(0.3f);
  EXPECT_FLOAT_EQ(img->FillAmount(), 0.3f);
}

}  // namespace
}  // namespace jw
