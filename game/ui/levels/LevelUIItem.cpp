/*
 * Fills a list row from a level record and the save data, and passes the row's presses on.
 * Initialize stores the record and index and has ApplyLook set the row to its locked or unlocked
 * state; a paid advert saves the unlock first and then runs ApplyLook again. The choice itself is
 * not kept here: SelectLevel hands the record to MenuLevelSelection, which switches the highlights
 * through ToggleSelection.
 */
#include "game/ui/levels/LevelUIItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/ui/levels/MenuLevelSelection.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/ui/KTMsgBox.h"

// Initialize runs on every refresh of the list, so without the flag each refresh would add another
// listener to both buttons. The listeners hold a handle, not a bare pointer, and do nothing once
// the row is gone.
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

// Works in whole seconds: 222.9 with two stars gives two filled stars, one hollow one and 3:42,
// while 3725 gives 1:02:05. Stars outside 0 to 3 are clamped, and a negative or non-finite time
// reads 0:00.
std::string LevelUIItem::RecordText(int stars, float seconds) {
  stars = std::clamp(stars, 0, 3);
  std::string text = "<color=#FFD24A>";
  for (int i = 0; i < stars; ++i) text += "\u2605";
  text += "</color><color=#FFFFFF66>";
  for (int i = stars; i < 3; ++i) text += "\u2606";
  text += "</color> ";
  const long total = std::isfinite(seconds) && seconds > 0.0f ? static_cast<long>(seconds) : 0;
  const long h = total / 3600, m = (total / 60) % 60, sec = total % 60;
  char clock[32];
  if (h > 0) {
    std::snprintf(clock, sizeof clock, "%ld:%02ld:%02ld", h, m, sec);
  } else {
    std::snprintf(clock, sizeof clock, "%ld:%02ld", m, sec);
  }
  return text + clock;
}

void LevelUIItem::ShowRecord(bool _locked) {
  jw::Text* t = recordText.Get();
  if (t == nullptr) return;
  const float best = levelData != nullptr ? SaveData::LevelBestTime(index) : 0.0f;
  // A best time of zero means no record. A missing level record also gives zero, so StarsFor below
  // is never reached through a null pointer.
  const bool shown = !_locked && best > 0.0f;
  t->GetSceneObject()->SetActive(shown);
  if (shown) t->SetText(RecordText(levelData->StarsFor(best), best));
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
  ShowRecord(_locked);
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
  // The list preselects this index on its next Show.
  SaveData::SetLastUnlockedLevel(index);
  SaveData::SaveAll();
  ApplyLook(false);
  SelectLevel();
}
