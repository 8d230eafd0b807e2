// The level list on its own: rows from the level controller's records, locks, the choice the
// rest of the game reads, play, the start-up sequence, and the strip in a scroll view (drag,
// wheel, keys, gamepad).
#include "game/ui/levels/MenuLevelSelection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "game/flow/levels/LevelController.h"
#include "game/model/state/GameEvents.h"
#include "tests/game/ui/UiFixture.h"

using namespace jetwash;

namespace {

using namespace jw;

constexpr Vector2 kRow{165.0f, 300.0f};

// One row the way the scene builds it, smaller: a frame button with the picture, a highlight,
// a lock badge, a name and an unlock button.
SceneObject* BuildRow(Transform* strip) {
  const float x = strip != nullptr ? static_cast<float>(strip->ChildCount()) * MenuLevelSelection::kRowSpacing : 0.0f;
  SceneObject* row = CreateObject("Row", strip);
  RectOf(row)->Place({0.5f, 0.5f}, kRow, {x, 0.0f});
  auto* item = row->AddComponent<LevelUIItem>();
  SceneObject* ring = CreateObject("Selected", &row->GetTransform());
  RectOf(ring)->Place({0.5f, 1.0f}, {165, 165}, {0, -82});
  ring->AddComponent<Image>()->SetRaycastTarget(false);
  ring->SetActive(false);
  item->selectedImageGO = ring;
  SceneObject* frame = CreateObject("Frame", &row->GetTransform());
  RectOf(frame)->Place({0.5f, 1.0f}, {150, 150}, {0, -82});
  frame->AddComponent<Image>();
  item->SelectButton = frame->AddComponent<Button>();
  SceneObject* icon = CreateObject("Icon", &frame->GetTransform());
  RectOf(icon)->Place({0.5f, 0.5f}, {140, 140});
  auto* picture = icon->AddComponent<Image>();
  picture->SetRaycastTarget(false);
  item->IconImage = picture;
  SceneObject* lock = CreateObject("Lock", &frame->GetTransform());
  RectOf(lock)->Place({0.5f, 0.5f}, {70, 70});
  lock->AddComponent<Image>()->SetRaycastTarget(false);
  item->lockedImageGO = lock;
  SceneObject* name = CreateObject("Name", &row->GetTransform());
  RectOf(name)->Place({0.5f, 1.0f}, {170, 60}, {0, -192});
  item->levelNameText = name->AddComponent<Text>();
  SceneObject* unlock = CreateObject("Unlock", &row->GetTransform());
  RectOf(unlock)->Place({0.5f, 0.0f}, {150, 64}, {0, 32});
  unlock->AddComponent<Image>();
  item->unlockAdButton = unlock->AddComponent<Button>();
  return row;
}

std::shared_ptr<LevelContainer> Levels(int count) {
  auto levels = std::make_shared<LevelContainer>();
  for (int i = 0; i < count; ++i) {
    LevelData level;
    level.levelName = "Level " + std::to_string(i);
    level.icon = std::make_shared<Sprite>();
    levels->levelList.push_back(std::move(level));
  }
  return levels;
}

class MenuLevelSelectionTest : public test::UiFixture {
 protected:
  // The list with `count` levels, announced by a level controller as the scene does; with a
  // scroll view `viewWidth` units wide, or none (the strip is then moved by the index).
  void Make(int count, float viewWidth = 0.0f) {
    manager = MakeManager(MakeMenu("Main"));
    MakeMessageBox();
    SceneObject* holder = CreateObject("List", &canvas->GetTransform());
    RectOf(holder)->Stretch();
    holder->SetActive(false);
    menu = holder->AddComponent<MenuLevelSelection>();
    SceneObject* root = CreateObject("Root", &holder->GetTransform());
    RectOf(root)->Stretch();
    root->SetActive(false);
    menu->menuRootObject = root;
    Transform* stripParent = &root->GetTransform();
    if (viewWidth > 0.0f) {
      SceneObject* window = CreateObject("Window", &root->GetTransform());
      RectOf(window)->Place({0.5f, 0.5f}, {viewWidth, kRow.y + 10.0f});
      window->AddComponent<Image>()->SetColor(Color::Clear());
      view = window->AddComponent<ScrollView>();
      menu->scrollView = view;
      stripParent = &window->GetTransform();
    }
    SceneObject* strip = CreateObject("Strip", stripParent);
    RectOf(strip)->Place({0.5f, 0.5f}, kRow);
    menu->levelUIItemContainer = strip;
    if (view != nullptr) view->content = RectOf(strip);
    menu->levelUIItemTemplate = TemplateOf<LevelUIItem>(Template("Row", BuildRow));
    SceneObject* play = test::MakeElement("Play", root->GetTransform(), {960, 100}, {300, 100});
    play->AddComponent<Image>();
    menu->playButton = play->AddComponent<Button>();
    holder->SetActive(true);

    levels = Levels(count);
    SceneObject* c = CreateObject("LevelController");
    SceneObject* cover = CreateObject("Cover");
    cover->SetActive(false);
    controller = c->AddComponent<LevelController>();
    controller->levelDataContainer = levels;
    controller->loadingScreen = cover;
    StepFrame();  // the controller's Start hands the levels over
  }
  LevelUIItem* Row(int i) const { return menu->levelUIItemList[static_cast<size_t>(i)].Get(); }
  bool Highlighted(int i) const { return Row(i)->selectedImageGO->ActiveSelf(); }
  // Shown whole in the window, and so reachable.
  bool Shows(int i) const {
    const Rect r = RectOf(Row(i)->GetSceneObject())->WorldRect();
    const Rect w = view->Viewport();
    return r.XMin() >= w.XMin() - 0.5f && r.XMax() <= w.XMax() + 0.5f;
  }
  // Rows that show, after a frame (the window hides the others).
  int FirstShown() const {
    for (int i = 0; i < static_cast<int>(menu->levelUIItemList.size()); ++i) {
      if (Shows(i)) return i;
    }
    return -1;
  }
  void Key(jw::Key k) {
    Input& in = engine.Service<Input>();
    in.BeginFrame();
    in.SetKey(k, true);
    StepFrame();
    in.SetKey(k, false);
    in.BeginFrame();
  }
  bool Playing() const { return controller->loadingScreen->ActiveSelf(); }

  MenuManager* manager = nullptr;
  MenuLevelSelection* menu = nullptr;
  ScrollView* view = nullptr;
  LevelController* controller = nullptr;
  std::shared_ptr<LevelContainer> levels;
};

TEST_F(MenuLevelSelectionTest, RowsComeFromTheLevelControllersRecords) {
  Make(8);
  ASSERT_EQ(menu->levelUIItemList.size(), 8u);
  EXPECT_EQ(MenuLevelSelection::Instance(), menu);
  EXPECT_EQ(menu->levelDataContainer, levels);
}

TEST_F(MenuLevelSelectionTest, ShowingPreselectsTheLastUnlockedLevelWithTheLocksAndMovesTheStrip) {
  SaveData::UnlockLevel(3);  // "0110"
  SaveData::SetLastUnlockedLevel(3);
  Make(8);
  manager->PushMenu(menu);
  EXPECT_EQ(menu->selectedLevelIndex, 3);
  EXPECT_FLOAT_EQ(menu->levelUIItemContainer->GetTransform().LocalPosition().x, -3.0f * MenuLevelSelection::kRowSpacing);
  for (int i = 0; i < 8; ++i) {
    const bool locked = i == 1 || i == 2 || i > 3;
    EXPECT_EQ(Row(i)->lockedImageGO->ActiveSelf(), locked) << i;
    EXPECT_EQ(Row(i)->unlockAdButton->GetSceneObject()->ActiveSelf(), locked) << i;
    EXPECT_EQ(Row(i)->SelectButton->Interactable(), !locked) << i;
    EXPECT_EQ(Row(i)->levelNameText->GetText(), "Level " + std::to_string(i));
    EXPECT_EQ(Highlighted(i), i == 3) << i;
  }
  EXPECT_EQ(menu->GetCurrentLevelData(), &levels->levelList[3]);
}

TEST_F(MenuLevelSelectionTest, AChoicePastTheListIsClampedAndAnOlderChoiceLastsUntilTheNextShow) {
  SaveData::UnlockLevel(8);
  SaveData::SetLastUnlockedLevel(8);  // the last of 8 was won
  Make(8);
  manager->PushMenu(menu);
  EXPECT_EQ(menu->selectedLevelIndex, 7);
  Row(1)->SelectButton->Click();  // locked: nothing
  EXPECT_EQ(menu->selectedLevelIndex, 7);
  Row(0)->SelectButton->Click();
  EXPECT_EQ(menu->selectedLevelIndex, 0);
  EXPECT_TRUE(Highlighted(0));
  EXPECT_FALSE(Highlighted(7));
  manager->PopMenu(true);
  manager->PushMenu(menu);
  EXPECT_EQ(menu->selectedLevelIndex, 7);
}

TEST_F(MenuLevelSelectionTest, ARewardedUnlockChoosesTheRowWithoutStartingIt) {
  SaveData::SetLastUnlockedLevel(2);
  Make(8);
  manager->PushMenu(menu);
  Row(5)->VideoAdCoinsWatched();
  EXPECT_FALSE(SaveData::IsLevelLocked(5));
  EXPECT_EQ(SaveData::LastUnlockedLevel(), 5);
  EXPECT_EQ(menu->selectedLevelIndex, 5);
  EXPECT_FALSE(Row(5)->lockedImageGO->ActiveSelf());
  EXPECT_FALSE(Playing());
  manager->PopMenu(true);
  manager->PushMenu(menu);
  EXPECT_EQ(menu->selectedLevelIndex, 5);
}

TEST_F(MenuLevelSelectionTest, PlayStartsTheChosenLevelAndClearsFirstOpen) {
  SaveData::UnlockLevel(1);
  Make(3);
  manager->PushMenu(menu);
  Row(1)->SelectButton->Click();
  menu->playButton->Click();
  EXPECT_TRUE(Playing());  // the cover goes up in the frame of the press
  EXPECT_FALSE(SaveData::FirstOpen());
  StepFrame();
  EXPECT_EQ(controller->currentLevelIndex, 1);
}

TEST_F(MenuLevelSelectionTest, PlayOnALockedChoiceDoesNothing) {
  SaveData::SetLastUnlockedLevel(2);  // a save that points past the unlocked levels
  Make(3);
  manager->PushMenu(menu);
  ASSERT_EQ(menu->selectedLevelIndex, 2);
  ASSERT_TRUE(SaveData::IsLevelLocked(2));
  menu->playButton->Click();
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(SaveData::FirstOpen());
  StepFrame();
  EXPECT_EQ(controller->createdLevel.Get(), nullptr);
}

// The start-up sequence, one second in, against what happened before it.
struct StartUpCase {
  const char* name;
  bool openFirst;  // the list is shown within the first second
  int pick;        // then this row is tapped (-1: none)
  bool play;       // and play pressed
  int wantChoice;
};

void PrintTo(const StartUpCase& c, std::ostream* os) { *os << c.name; }

class MenuLevelSelectionStartUpTest : public MenuLevelSelectionTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(MenuLevelSelectionStartUpTest, ChoosesOnlyWhenNothingElseHas) {
  const StartUpCase& c = GetParam();
  for (int i = 1; i <= 4; ++i) SaveData::UnlockLevel(i);
  SaveData::SetLastUnlockedLevel(4);
  Make(6);
  if (c.openFirst) manager->PushMenu(menu);
  if (c.pick >= 0) Row(c.pick)->SelectButton->Click();
  if (c.play) menu->playButton->Click();
  for (int i = 0; i < 70; ++i) StepFrame(1.0 / 60.0);
  EXPECT_EQ(menu->selectedLevelIndex, c.wantChoice);
  EXPECT_TRUE(Highlighted(c.wantChoice));
  // What the level-end screen shows.
  EXPECT_EQ(menu->GetCurrentLevelData(), &levels->levelList[static_cast<size_t>(c.wantChoice)]);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuLevelSelectionStartUpTest,
                         ::testing::Values(StartUpCase{"NothingChosen", false, -1, false, 4},
                                           StartUpCase{"OpenedWithinTheSecond", true, -1, false, 4},
                                           StartUpCase{"AnOlderLevelPicked", true, 2, false, 2},
                                           StartUpCase{"AnOlderLevelPlayed", true, 2, true, 2}),
                         [](const ::testing::TestParamInfo<StartUpCase>& info) { return std::string(info.param.name); });

TEST_F(MenuLevelSelectionTest, ALevelPlayedWithoutTheListKeepsItsChoiceThroughTheStartUp) {
  Make(4);
  menu->selectedLevelIndex = 2;  // as the level road leaves it
  GameEvents::Current().levelBuilt.Invoke();
  for (int i = 0; i < 70; ++i) StepFrame(1.0 / 60.0);
  EXPECT_EQ(menu->selectedLevelIndex, 2);
}

TEST_F(MenuLevelSelectionTest, InAScrollViewTheChoiceOpensInViewAndEveryRowCanBeReached) {
  SaveData::UnlockLevel(6);
  SaveData::SetLastUnlockedLevel(6);
  Make(8, 4.0f * MenuLevelSelection::kRowSpacing);  // four rows wide
  manager->PushMenu(menu);
  StepFrame();
  EXPECT_EQ(menu->selectedLevelIndex, 6);
  EXPECT_TRUE(Shows(6));
  EXPECT_FALSE(Shows(0));
  // Dragging a row to the right brings the first rows in; the drag picks nothing.
  const Vector2 from = RectOf(Row(5)->SelectButton->GetSceneObject())->WorldRect().Center();
  feed.Press(1, from);
  feed.Frame();
  const float sweep = 8.0f * MenuLevelSelection::kRowSpacing;  // the whole strip's length
  feed.Drag(1, from + Vector2{sweep * 0.4f, 0}).Drag(1, from + Vector2{sweep, 0}).Release(1, from + Vector2{sweep, 0});
  feed.Frame();
  EXPECT_TRUE(Shows(0));
  EXPECT_EQ(menu->selectedLevelIndex, 6);
  // A locked row's unlock button is reachable once it shows.
  EXPECT_EQ(FirstShown(), 0);
  for (int step = 0; step < 8 && !Shows(7); ++step) Key(jw::Key::Right);
  EXPECT_TRUE(Shows(7));
  const Vector2 unlock = RectOf(Row(7)->unlockAdButton->GetSceneObject())->WorldRect().Center();
  EXPECT_EQ(UiSystem::Get().Events().PressTargetAt(unlock), Row(7)->unlockAdButton->GetSceneObject());
}

TEST_F(MenuLevelSelectionTest, KeysWheelAndGamepadStepTheStripOnlyWhileTheListIsOnTop) {
  Make(8, 700.0f);
  manager->PushMenu(menu);
  StepFrame();
  const auto stripX = [&] { return view->ContentExtent().x; };
  const float start = stripX();
  Key(jw::Key::Right);
  EXPECT_NEAR(stripX(), start - MenuLevelSelection::kRowSpacing, 0.5f);
  Key(jw::Key::Left);
  EXPECT_NEAR(stripX(), start, 0.5f);
  Input& in = engine.Service<Input>();
  in.SetGamepadConnected(true);
  in.BeginFrame();
  in.SetGamepadButton(GamepadButton::RightShoulder, true);
  StepFrame();
  in.SetGamepadButton(GamepadButton::RightShoulder, false);
  in.BeginFrame();
  EXPECT_NEAR(stripX(), start - MenuLevelSelection::kRowSpacing, 0.5f);
  in.SetGamepadSticks({-1.0f, 0.0f}, {});  // pushed left: back towards the first rows
  StepFrame(0.1);
  in.SetGamepadSticks({}, {});
  EXPECT_NEAR(stripX(), start - MenuLevelSelection::kRowSpacing + 140.0f, 0.5f);  // 1400 a second for 0.1 s
  // Not on top (another menu over it): the keys leave it.
  manager->PushMenu(MakeMenu("Other"));
  const float covered = stripX();
  Key(jw::Key::Right);
  EXPECT_EQ(stripX(), covered);
}

}  // namespace
