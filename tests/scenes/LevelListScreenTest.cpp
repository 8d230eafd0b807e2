// The level list in the real main scene at each screen shape the game ships for: the last
// unlocked job opens in view and chosen, every job can be brought on screen by dragging the
// strip and then chosen (or, locked, unlocked through its button), the wheel and the keys
// scroll what does not fit, and the list's start-up leaves a choice made within its first
// second alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/levels/LevelUIItem.h"
#include "tests/scenes/MainGameDriver.h"

using maintest::MainGameDriver;

namespace {

constexpr int kLevels = 8;

struct Shape {
  const char* name;
  int width;
  int height;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class LevelListScreenTest : public maintest::MainSceneFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  // A returning player who has unlocked the first `unlocked` jobs of eight, at this shape.
  void Load(int unlocked) {
    ReturningPlayer();
    for (int i = 1; i < unlocked; ++i) SaveData::UnlockLevel(i);
    SaveData::SetLastUnlockedLevel(unlocked - 1);
    driver.Load(maintest::PanelLevels(kLevels), GetParam().width, GetParam().height);
    driver.Step(70);
  }
  void Open() {
    MenuManager* menus = MainGameDriver::Menus();
    menus->PushMenu(menus->levelSelectionMenu.Get());
    driver.Step(2);
  }
  static MenuLevelSelection* List() { return MenuLevelSelection::Instance(); }
  static LevelUIItem* Row(int i) { return List()->levelUIItemList[static_cast<size_t>(i)].Get(); }
  static jw::Vector2 Centre(const jw::SceneObject* o) { return jw::RectOf(const_cast<jw::SceneObject*>(o))->WorldRect().Center(); }
  // Whole in the strip's window, and so shown and taking taps.
  static bool Shows(int i) {
    const jw::Rect r = jw::RectOf(Row(i)->GetSceneObject())->WorldRect();
    const jw::Rect w = List()->scrollView->Viewport();
    return r.XMin() >= w.XMin() - 0.5f && r.XMax() <= w.XMax() + 0.5f &&
           jw::CanvasGroup::EffectiveBlocksRaycasts(Row(i)->GetSceneObject());
  }
  static float StripX() { return List()->scrollView->ContentExtent().x; }
  // A drag across the window's middle by `dx` pixels, over a few frames.
  void DragStrip(float dx) {
    const jw::Vector2 from = List()->scrollView->Viewport().Center();
    driver.feed.Press(1, from).Frame(maintest::kFrame);
    for (int k = 1; k <= 4; ++k) driver.feed.Drag(1, from + jw::Vector2{dx * static_cast<float>(k) / 4.0f, 0}).Frame(maintest::kFrame);
    driver.feed.Release(1, from + jw::Vector2{dx, 0}).Frame(maintest::kFrame);
  }
  void Tap(jw::Vector2 at) {
    driver.feed.Press(1, at).Frame(maintest::kFrame);
    driver.feed.Release(1, at).Frame(maintest::kFrame);
  }
};

TEST_P(LevelListScreenTest, TheLastUnlockedJobOpensInViewAndChosen) {
  for (const int unlocked : {1, 5, kLevels}) {
    SCOPED_TRACE(unlocked);
    Load(unlocked);
    Open();
    EXPECT_EQ(List()->selectedLevelIndex, unlocked - 1);
    EXPECT_TRUE(Shows(unlocked - 1));
    EXPECT_TRUE(Row(unlocked - 1)->selectedImageGO->ActiveInHierarchy());
    MainGameDriver::Menus()->ClearToMainMenu(true);
    driver.Step(2);
  }
}

TEST_P(LevelListScreenTest, EveryJobCanBeDraggedOnScreenAndChosenOrUnlocked) {
  Load(5);  // jobs 5, 6 and 7 locked
  Open();
  const float rowStep = Centre(Row(1)->GetSceneObject()).x - Centre(Row(0)->GetSceneObject()).x;
  ASSERT_GT(rowStep, 0.0f);
  DragStrip(rowStep * kLevels * 2.0f);  // back to the first job
  ASSERT_TRUE(Shows(0));
  std::set<int> reached;
  for (int step = 0; step <= kLevels && static_cast<int>(reached.size()) < kLevels; ++step) {
    for (int i = 0; i < kLevels; ++i) {
      if (reached.count(i) != 0 || !Shows(i)) continue;
      reached.insert(i);
      if (i < 5) {
        Tap(Centre(Row(i)->SelectButton->GetSceneObject()));
        EXPECT_EQ(List()->selectedLevelIndex, i);
      } else {
        const jw::SceneObject* unlock = Row(i)->unlockAdButton->GetSceneObject();
        EXPECT_TRUE(unlock->ActiveInHierarchy()) << i;
        EXPECT_EQ(jw::UiSystem::Get().Events().PressTargetAt(Centre(unlock)), unlock) << i;
      }
    }
    DragStrip(-rowStep);
  }
  EXPECT_EQ(reached.size(), static_cast<size_t>(kLevels));
}

TEST_P(LevelListScreenTest, WheelAndArrowKeysScrollWhatDoesNotFit) {
  Load(1);
  Open();
  jw::ScrollView* view = List()->scrollView.Get();
  if (!view->CanScroll()) {
    for (int i = 0; i < kLevels; ++i) EXPECT_TRUE(Shows(i)) << i;
    return;
  }
  ASSERT_FALSE(Shows(kLevels - 1));
  jw::Input& in = engine.Service<jw::Input>();
  const float start = StripX();
  in.BeginFrame();
  in.AddWheel({0.0f, -1.0f}, view->Viewport().Center());  // towards the player: later jobs
  driver.Step();
  EXPECT_LT(StripX(), start);
  const float afterWheel = StripX();
  in.BeginFrame();
  in.SetKey(jw::Key::Right, true);
  driver.Step();
  in.SetKey(jw::Key::Right, false);
  in.BeginFrame();
  EXPECT_LT(StripX(), afterWheel);
  for (int k = 0; k < kLevels; ++k) {
    in.SetKey(jw::Key::Right, true);
    driver.Step();
    in.SetKey(jw::Key::Right, false);
    in.BeginFrame();
  }
  EXPECT_TRUE(Shows(kLevels - 1));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelListScreenTest,
                         ::testing::Values(Shape{"Landscape1280x720", 1280, 720}, Shape{"Portrait720x1280", 720, 1280},
                                           Shape{"Tablet1024x768", 1024, 768}, Shape{"Phone390x844", 390, 844}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// Opened, and a job started, within the list's first second: the start-up changes neither the
// job played nor the picture its end screen shows.
class LevelListStartUpTest : public maintest::MainSceneFixture {};

TEST_F(LevelListStartUpTest, AJobStartedInTheFirstSecondKeepsItsChoice) {
  ReturningPlayer();
  for (int i = 1; i < 4; ++i) SaveData::UnlockLevel(i);
  SaveData::SetLastUnlockedLevel(3);
  driver.Load(maintest::PanelLevels(kLevels));
  driver.Step(5);
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->levelSelectionMenu.Get());
  driver.Step(2);
  ASSERT_EQ(MenuLevelSelection::Instance()->selectedLevelIndex, 3);
  ASSERT_TRUE(driver.Click("PlayButton"));
  driver.StepSeconds(1.5f);
  EXPECT_EQ(LevelController::Instance()->currentLevelIndex, 3);
  const MenuLevelSelection* list = MenuLevelSelection::Instance();
  EXPECT_EQ(list->GetCurrentLevelData(), &list->levelDataContainer->levelList[3]);
}

}  // namespace
