/*
 * Checks how a root canvas fits the screen: its scale against a 1920 by 1080 reference size, its
 * size in its own units, and its update on each frame. The safe area and the parser for its option
 * text are tested here too. Screen size comes from the input service, so tests change it there and
 * then lay the canvas out, directly or by stepping a frame.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class CanvasTest : public test::EngineFixture {};

TEST_F(CanvasTest, ScalesToMatchTheReferenceHeight) {
  // Match 1 compares heights: 2160 / 1080 = 2. Match 0 compares widths: 960 / 1920 = 0.5. In
  // between, the two ratios are blended as powers: for 3840 by 1080 at 0.5 they are 2 and 1,
  // giving 2^0.5 * 1^0.5, about 1.414.
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1920, 1080, 1.0f, 1.0f}, {3840, 2160, 1.0f, 2.0f}, {2400, 1080, 1.0f, 1.0f},
      {960, 1080, 0.0f, 0.5f},  {3840, 1080, 0.5f, std::sqrt(2.0f)},
  };
  Canvas* canvas = test::MakeCanvas();
  for (const Case& c : cases) {
    engine.Service<Input>().SetScreenSize(c.w, c.h);
    canvas->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
    // No frame is stepped in this loop, so the layout has to be asked for before the world
    // rectangle is read. Whatever the scale, that rectangle must cover the screen in pixels.
    canvas->UpdateLayout();
    const Rect world = canvas->GetRectTransform()->WorldRect();
    EXPECT_NEAR(world.width, static_cast<float>(c.w), 1e-2f);
    EXPECT_NEAR(world.height, static_cast<float>(c.h), 1e-2f);
    EXPECT_NEAR(world.x, 0.0f, 1e-2f);
  }
}

TEST_F(CanvasTest, PixelRectIsTheScreen) {
  Canvas* canvas = test::MakeCanvas(1280, 720);
  EXPECT_EQ(canvas->PixelRect(), (Rect{0, 0, 1280, 720}));
  // Size is in canvas units, pixels divided by the scale: the scale is 720 / 1080 = 2 / 3, so 720
  // becomes 1080 and 1280 becomes 1920.
  EXPECT_NEAR(canvas->Size().y, 1080.0f, 1e-3f);
  EXPECT_NEAR(canvas->Size().x, 1920.0f, 1e-3f);
}

TEST_F(CanvasTest, SafeAreaDefaultsToTheScreenAndCanBeSet) {
  test::MakeCanvas(1280, 720);
  EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1280, 720}));
  Screen::SetSafeArea({40, 0, 1200, 700});
  EXPECT_EQ(Screen::SafeArea(), (Rect{40, 0, 1200, 700}));
  // Clearing goes back to following the screen, and does not leave the last rectangle in place.
  Screen::ClearSafeArea();
  EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1280, 720}));
}

TEST_F(CanvasTest, CanvasFollowsTheScreenEveryFrame) {
  Canvas* canvas = test::MakeCanvas(1920, 1080);
  engine.Service<Input>().SetScreenSize(1280, 720);
  // No layout call here: the frame itself must notice the new screen size.
  StepFrame();
  EXPECT_NEAR(canvas->GetRectTransform()->WorldRect().width, 1280.0f, 1e-2f);
}

TEST_F(CanvasTest, NestedCanvasIsNotARoot) {
  Canvas* outer = test::MakeCanvas();
  SceneObject* inner = CreateObject("inner", &outer->GetTransform());
  // A canvas below another one is not a root, although it has the same component.
  auto* c = inner->AddComponent<Canvas>();
  EXPECT_TRUE(outer->IsRootCanvas());
  EXPECT_FALSE(c->IsRootCanvas());
}

}  // namespace
}  // namespace jw

namespace jw {
namespace {

TEST(SafeAreaOptionTest, ParsesFourNumbersAndRejectsTheRest) {
  Rect r;
  std::string error;
  ASSERT_TRUE(Screen::ParseSafeArea("96,0,1728,1026", r, error));
  EXPECT_EQ(r, (Rect{96, 0, 1728, 1026}));
  ASSERT_TRUE(Screen::ParseSafeArea("0.5,1,100.25,50", r, error));
  EXPECT_EQ(r, (Rect{0.5f, 1, 100.25f, 50}));
  // Covers an empty text, too few and too many numbers, a non-number, a missing last number,
  // negative or zero sizes, a negative origin, a value too large for a float, and trailing
  // characters.
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,0,10,10", "0,0,10,", "0,0,-5,10", "0,0,10,0", "-1,0,10,10",
                          "0,0,1e99,10", "0,0,10,10x"}) {
    // Cleared each round, so a message left by the previous bad text cannot pass for a new one.
    // The rfind from position 0 tests that the message begins with the option's name.
    error.clear();
    EXPECT_FALSE(Screen::ParseSafeArea(bad, r, error)) << bad;
    EXPECT_EQ(error.rfind("--safe-area: ", 0), 0u) << bad;
  }
}

}  // namespace
}  // namespace jw
