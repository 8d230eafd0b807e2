#include "game/ui/levels/MenuLevelSelection.h"

#include "game/model/state/WaitTimers.h"
#include "game/flow/levels/LevelController.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/state/GameEvents.h"

MenuLevelSelection::MenuLevelSelection() {
  instance = this;
  onLevelsLoaded = jw::Listen(this, GameEvents::Current().levelsLoaded,
                              [](MenuLevelSelection& m, const std::shared_ptr<const LevelContainer>& levels) {
                                m.CreateLevelHolders(levels);
                              });
  popMenuOnBackButtonPressed = true;
}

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
  UpdateLevelInformation();
  if (LevelCount() > 0) SelectLevel(&levelDataContainer->levelList.front());
}

int MenuLevelSelection::LevelCount() const {
  return levelDataContainer ? static_cast<int>(levelDataContainer->levelList.size()) : 0;
}

void MenuLevelSelection::CreateLevelHolders(std::shared_ptr<const LevelContainer> _levelDataContainer) {
  levelDataContainer = std::move(_levelDataContainer);
  if (!levelDataContainer) return;
  jw::SceneObject* strip = levelUIItemContainer.Get();
  for (size_t i = 0; i < levelDataContainer->levelList.size(); ++i) {
    LevelUIItem* row = levelUIItemTemplate.Instantiate(strip != nullptr ? &strip->GetTransform() : nullptr);
    if (row != nullptr) levelUIItemList.emplace_back(row);
  }
}

void MenuLevelSelection::UpdateLevelInformation() {
  const int count = LevelCount();
  for (size_t i = 0; i < levelUIItemList.size() && static_cast<int>(i) < count; ++i) {
    if (LevelUIItem* row = levelUIItemList[i].Get()) {
      row->Initialize(&levelDataContainer->levelList[i], static_cast<int>(i));
    }
  }
  selectedLevelIndex = SaveData::LastUnlockedLevel();
  if (selectedLevelIndex >= count) selectedLevelIndex = count - 1;
}

void MenuLevelSelection::Show() {
  BindOnce();
  UpdateLevelInformation();
  const int count = LevelCount();
  if (selectedLevelIndex >= count) selectedLevelIndex = count - 1;
  if (count > 0 && selectedLevelIndex >= 0) {
    SelectLevel(&levelDataContainer->levelList[static_cast<size_t>(selectedLevelIndex)]);
  }
  if (jw::SceneObject* strip = levelUIItemContainer.Get()) {
    const jw::Vector3 p = strip->GetTransform().LocalPosition();
    strip->GetTransform().SetLocalPosition({-static_cast<float>(selectedLevelIndex) * kRowSpacing, p.y, p.z});
  }
  MenuBase::Show();
}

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
  if (static_cast<size_t>(position) < levelUIItemList.size()) {
    if (LevelUIItem* row = levelUIItemList[static_cast<size_t>(position)].Get()) row->ToggleSelection(true);
  }
}

void MenuLevelSelection::SelectFirstLevel() {
  if (LevelCount() > 0) SelectLevel(&levelDataContainer->levelList.front());
}

void MenuLevelSelection::PlayOnClick() {
  AudioController::PlayButtonClick();
  StartCoroutine(LevelController::Instance()->ShowLevel(selectedLevelIndex));
  SaveData::SetFirstOpen(false);
}

const LevelData* MenuLevelSelection::GetCurrentLevelData() const {
  const int count = LevelCount();
  if (selectedLevelIndex < 0 || selectedLevelIndex >= count) return nullptr;
  return &levelDataContainer->levelList[static_cast<size_t>(selectedLevelIndex)];
}
