// One row of the level list: the level's picture and name, a selection highlight, and for a
// locked level a grey picture, a lock badge and a button that unlocks the level for a rewarded
// advert. A locked row cannot be chosen. A finished job's row shows its record: the stars its
// best time earns and the time ("★★☆ 3:42"). The buttons are bound once, on the row's first
// Initialize or Start, whichever comes first. Main thread only.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/levels/LevelData.h"
#include "game/ui/UIListItem.h"

class LevelUIItem : public UIListItem {
 public:
  // Authored.
  jw::Handle<jw::SceneObject> selectedImageGO;
  jw::Handle<jw::SceneObject> lockedImageGO;
  jw::Handle<jw::Text> levelNameText;
  jw::Handle<jw::Button> unlockAdButton;
  jw::Handle<jw::Text> recordText;  // shown for a finished, unlocked level

  static constexpr jw::Color kLockedIconColour{0.75f, 0.75f, 0.75f, 0.75f};
  static constexpr const char* kUnlockPlacement = "LevelSelectionUnlock";

  const LevelData* GetLevelData() const { return levelData; }
  int Index() const { return index; }

  void Initialize(const LevelData* _levelData, int _index);
  void ToggleSelection(bool _state);
  // The row's button: the level becomes the list's choice.
  void SelectLevel();
  // The unlock button: a rewarded advert; VideoAdCoinsWatched when it pays.
  void UnlockLevelAd();
  void VideoAdCoinsWatched();

  // "★★☆ 3:42": `stars` of three filled (gold) and the time in minutes and seconds (hours too
  // from an hour on), rounded down to the second.
  static std::string RecordText(int stars, float seconds);

 protected:
  void Start() override { BindOnce(); }

 private:
  void BindOnce();
  void ApplyLook(bool _locked);
  void ShowRecord(bool _locked);

  const LevelData* levelData = nullptr;
  int index = 0;
  bool bound = false;
};
