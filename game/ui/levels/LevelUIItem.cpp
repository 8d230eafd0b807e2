#include "game/ui/levels/LevelUIItem.h"

#include "game/ui/levels/MenuLevelSelection.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/ui/KTMsgBox.h"

void LevelUIItem::BindOnce() {
  if (bound) return;
  bound = true;
  const jw::Handle<LevelUIItem> self(this);
  if (jw::Button* b = SelectButton.Get()) {
    b->AddListener([self] {
      if (LevelUIItem* row = self.Get()) row->SelectLevel();
    });
  }
  if (jw::Button* b = unlockAdButton.Get()) {
    b->AddListener([self] {
      if (LevelUIItem* row = self.Get()) row->UnlockLevelAd();
    });
  }
}

void LevelUIItem::Initialize(const LevelData* _levelData, int _index) {
  BindOnce();
  levelData = _levelData;
  index = _index;
  ApplyLook(SaveData::IsLevelLocked(_index));
  if (jw::Text* t = levelNameText.Get()) t->SetText(_levelData != nullptr ? _levelData->levelName : std::string());
}

void LevelUIItem::ApplyLook(bool _locked) {
  if (jw::Image* icon = IconImage.Get()) {
    icon->SetSprite(levelData != nullptr ? levelData->icon : nullptr);
    icon->SetColor(_locked ? kLockedIconColour : jw::Color::White());
  }
  if (jw::SceneObject* badge = lockedImageGO.Get()) badge->SetActive(_locked);
  if (jw::Button* b = unlockAdButton.Get()) b->GetSceneObject()->SetActive(_locked);
  GetSceneObject()->SetActive(true);
  if (jw::Button* b = SelectButton.Get()) b->SetInteractable(!_locked);
}

void LevelUIItem::ToggleSelection(bool _state) {
  if (jw::SceneObject* highlight = selectedImageGO.Get()) highlight->SetActive(_state);
}

void LevelUIItem::SelectLevel() {
  if (MenuLevelSelection* list = MenuLevelSelection::Instance()) list->SelectLevel(levelData);
}

void LevelUIItem::UnlockLevelAd() {
  AudioController::PlayButtonClick();
  const jw::Handle<LevelUIItem> self(this);
  KTAdvertManager::Rewarded().Show(
      kUnlockPlacement,
      [self] {
        if (LevelUIItem* row = self.Get()) row->VideoAdCoinsWatched();
      },
      KTMsgBox::ShowAdFailedMessage);
}

void LevelUIItem::VideoAdCoinsWatched() {
  // Flushed at once, with the advert count written just before: the player has paid with the
  // advert, so a kill now must not lock the level again.
  SaveData::UnlockLevel(index);
  SaveData::SetLastUnlockedLevel(index);
  SaveData::SaveAll();
  ApplyLook(false);
  SelectLevel();
}
