/*
 * Builds the level rows, keeps the index of the chosen level and starts that level. The
 * levelsLoaded event creates bare rows; RefreshRows fills them, at start-up and on each Show. Row
 * presses, Show and start-up all choose through SelectLevel, which keeps selectedLevelIndex and
 * the highlight in step. PlayOnClick and GetCurrentLevelData then read that index, which can be -1
 * when the list is empty, so both check its range first.
 */
#include "game/ui/levels/MenuLevelSelection.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/model/state/WaitTimers.h"
#include "game/flow/levels/LevelController.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/state/GameEvents.h"
#include "game/ui/KTMsgBox.h"

using namespace jetwash;

MenuLevelSelection::MenuLevelSelection() {
  instance = this;
  GameEvents& events = GameEvents::Current();
  onLevelsLoaded = jw::Listen(this, events.levelsLoaded,
                              [](MenuLevelSelection& m, const std::shared_ptr<const LevelContainer>& levels) {
                                m.CreateLevelHolders(levels);
                              });
  onLevelBuilt = jw::Listen(this, events.levelBuilt, [](MenuLevelSelection& m) { m.levelInPlay = true; });
  onLevelClosed = jw::Listen(this, events.levelClosed, [](MenuLevelSelection& m) { m.levelInPlay = false; });
  popMenuOnBackButtonPressed = true;
}

// Clears the shared handle only if it still points here, so a menu created before this one is
// destroyed stays registered.
MenuLevelSelection::~MenuLevelSelection() {
  if (instance.Get() == this) instance.Reset();
}

void MenuLevelSelection::BindOnce() {
  if (bound) return;
  bound = true;
  const jw::Handle<MenuLevelSelection> self(this);
  if (jw::Button* b = playButton.Get()) {
    b->AddListener([self] {
      if (MenuLevelSelection* menu = self.Get()) menu->PlayOnClick();
    });
  }
}

void MenuLevelSelection::Start() {
  BindOnce();
  StartCoroutine(StartUp());
}

jw::Coroutine MenuLevelSelection::StartUp() {
  co_await WaitTimers::waitOneSecond;
  // A list opened or a level started within the second keeps its choice: the level-end
  // screen shows the picture of the level that was played.
  if (choiceMade || levelInPlay) {
    // Rows are bare copies of the template until this runs, so they are filled even when the
    // choice is left alone.
    RefreshRows();
    co_return;
  }
  UpdateLevelInformation();
  const int count = LevelCount();
  if (count > 0 && selectedLevelIndex >= 0) SelectLevel(&levelDataContainer->levelList[static_cast<size_t>(selectedLevelIndex)]);
}

int MenuLevelSelection::LevelCount() const {
  return levelDataContainer ? static_cast<int>(levelDataContainer->levelList.size()) : 0;
}

// Keeps a share of the container because the rows and GetCurrentLevelData's callers hold plain
// pointers into its levelList. Row i of levelUIItemList stands for level i; the other methods rely
// on that. A null container leaves the menu with zero levels.
void MenuLevelSelection::CreateLevelHolders(std::shared_ptr<const LevelContainer> _levelDataContainer) {
  levelDataContainer = std::move(_levelDataContainer);
  if (!levelDataContainer) return;
  jw::SceneObject* strip = levelUIItemContainer.Get();
  for (size_t i = 0; i < levelDataContainer->levelList.size(); ++i) {
    LevelUIItem* row = levelUIItemTemplate.Instantiate(strip != nullptr ? &strip->GetTransform() : nullptr);
    if (row != nullptr) levelUIItemList.emplace_back(row);
  }
}

// Reads each row's lock and record from the save data again, stopping at the shorter of the two
// lists.
void MenuLevelSelection::RefreshRows() {
  const int count = LevelCount();
  for (size_t i = 0; i < levelUIItemList.size() && static_cast<int>(i) < count; ++i) {
    if (LevelUIItem* row = levelUIItemList[i].Get()) {
      row->Initialize(&levelDataContainer->levelList[i], static_cast<int>(i));
    }
  }
}

// With 10 levels a saved index of 12 becomes 9, and with no levels 0 becomes -1. A negative saved
// index passes through, so callers test for it before indexing.
int MenuLevelSelection::LastUnlockedIndex() const {
  const int count = LevelCount();
  const int last = SaveData::LastUnlockedLevel();
  return last >= count ? count - 1 : last;
}

// Sets the index without moving the highlight; Show and StartUp follow it with SelectLevel for
// that.
void MenuLevelSelection::UpdateLevelInformation() {
  RefreshRows();
  selectedLevelIndex = LastUnlockedIndex();
  choiceMade = true;
}

void MenuLevelSelection::Show() {
  // Show can come before Start, and the play button must work by then.
  BindOnce();
  UpdateLevelInformation();
  const int count = LevelCount();
  if (selectedLevelIndex >= count) selectedLevelIndex = count - 1;
  if (count > 0 && selectedLevelIndex >= 0) {
    SelectLevel(&levelDataContainer->levelList[static_cast<size_t>(selectedLevelIndex)]);
  }
  // With no scroll view the strip itself is moved: index 3 puts it at x = -1050, keeping its y and
  // z.
  if (!scrollView) {
    if (jw::SceneObject* strip = levelUIItemContainer.Get()) {
      const jw::Vector3 p = strip->GetTransform().LocalPosition();
      strip->GetTransform().SetLocalPosition({-static_cast<float>(selectedLevelIndex) * kRowSpacing, p.y, p.z});
    }
  }
  MenuBase::Show();
  // After the base Show, which fits the screen to the safe area the view is measured in.
  BringChoiceIntoView();
}

void MenuLevelSelection::BringChoiceIntoView() {
  jw::ScrollView* view = scrollView.Get();
  // There may be fewer rows than levels, so the index is checked against the rows and not against
  // LevelCount.
  if (view == nullptr || selectedLevelIndex < 0 || static_cast<size_t>(selectedLevelIndex) >= levelUIItemList.size()) return;
  const LevelUIItem* row = levelUIItemList[static_cast<size_t>(selectedLevelIndex)].Get();
  if (row == nullptr) return;
  if (const jw::RectTransform* rect = row->GetComponent<jw::RectTransform>()) view->CentreOn(*rect);
}

void MenuLevelSelection::OnUpdate() {
  jw::ScrollView* view = scrollView.Get();
  if (view == nullptr || !IsMenuShowing() || KTMsgBox::IsShowingDialog()) return;
  const jw::Input& input = jw::Engine::Get().Service<jw::Input>();
  float rows = 0.0f;
  // A key and a shoulder button pressed in the same frame count as one row, and left and right
  // together cancel out.
  if (input.GetKeyDown(jw::Key::Right) || input.GetButtonDown(jw::GamepadButton::RightShoulder)) rows += 1.0f;
  if (input.GetKeyDown(jw::Key::Left) || input.GetButtonDown(jw::GamepadButton::LeftShoulder)) rows -= 1.0f;
  // Later rows come in from the right: the strip moves the other way.
  float sweep = -rows * kRowSpacing;
  // Scaled by frame time, unlike the row steps: a stick held halfway moves the strip 700 units a
  // second. Unscaled time keeps that speed whatever the game's time scale is.
  if (input.GamepadConnected()) sweep -= input.LeftStick().x * kStickSweep * jw::Time::UnscaledDeltaTime();
  if (sweep != 0.0f) view->ScrollBy({sweep, 0.0f});
}

// Finds the level by address, not by content, so a copy of a record does not match. The search
// ends before any highlight is touched, so an unknown record leaves the old choice and its
// highlight as they were. Locked levels are accepted here; PlayOnClick is where they are refused.
void MenuLevelSelection::SelectLevel(const LevelData* _levelData) {
  const int count = LevelCount();
  int position = -1;
  for (int i = 0; i < count; ++i) {
    if (&levelDataContainer->levelList[static_cast<size_t>(i)] == _levelData) position = i;
  }
  if (position < 0) return;
  for (const auto& handle : levelUIItemList) {
    if (LevelUIItem* row = handle.Get()) row->ToggleSelection(false);
  }
  selectedLevelIndex = position;
  choiceMade = true;
  if (static_cast<size_t>(position) < levelUIItemList.size()) {
    if (LevelUIItem* row = levelUIItemList[static_cast<size_t>(position)].Get()) row->ToggleSelection(true);
  }
}

void MenuLevelSelection::SelectFirstLevel() {
  if (LevelCount() > 0) SelectLevel(&levelDataContainer->levelList.front());
}

void MenuLevelSelection::PlayOnClick() {
  // The lock is read from the save data at the press, so a level just unlocked by an advert can be
  // played without a refresh.
  if (selectedLevelIndex < 0 || selectedLevelIndex >= LevelCount() || SaveData::IsLevelLocked(selectedLevelIndex)) return;
  AudioController::PlayButtonClick();
  StartCoroutine(LevelController::Instance()->ShowLevel(selectedLevelIndex));
  SaveData::SetFirstOpen(false);
}

// The pointer leads into levelDataContainer and is good only while that container lives.
const LevelData* MenuLevelSelection::GetCurrentLevelData() const {
  const int count = LevelCount();
  if (selectedLevelIndex < 0 || selectedLevelIndex >= count) return nullptr;
  return &levelDataContainer->levelList[static_cast<size_t>(selectedLevelIndex)];
}
