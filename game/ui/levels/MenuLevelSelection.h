// The level list: one row per level in a horizontal strip (rows 175 units apart), locked
// levels greyed with a lock badge and an unlock-for-an-advert button. It keeps the current
// level choice the rest of the game reads (the level-end screen's picture, the tool menu's
// first-run start). Every Show preselects the last unlocked level (clamped to the list) and
// brings it into view. Play builds the chosen level; on a locked level it does nothing.
//
// The strip sits in a scroll view: drags and the wheel scroll it there, and while the list is
// the top menu the arrow keys and a gamepad's shoulders step it a row, its left stick sweeps
// it. Without a scroll view the strip is moved to -index x 175 instead.
//
// The start-up sequence (one second in) refreshes the rows; it makes the last unlocked level
// the choice only when nothing has chosen one yet and no level is being played, so a list
// opened, or a level started, within that second keeps its choice.
//
// Instance() is set when the component is created. The component must sit on an object that
// stays active while the menu is hidden: it owns the level's ShowLevel sequence.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/model/levels/LevelContainer.h"
#include "game/ui/levels/LevelUIItem.h"
#include "game/ui/MenuBase.h"
#include "engine/core/Listen.h"

class MenuLevelSelection : public MenuBase {
 public:
  MenuLevelSelection();
  ~MenuLevelSelection() override;

  static MenuLevelSelection* Instance() { return instance.Get(); }

  static constexpr float kRowSpacing = 350.0f;
  // Canvas units a fully pushed gamepad stick sweeps the strip per second.
  static constexpr float kStickSweep = 1400.0f;

  // Authored.
  jw::Handle<jw::SceneObject> levelUIItemContainer;
  jw::TemplateOf<LevelUIItem> levelUIItemTemplate;
  jw::Handle<jw::Button> playButton;
  jw::Handle<jw::ScrollView> scrollView;

  std::shared_ptr<const LevelContainer> levelDataContainer;
  std::vector<jw::Handle<LevelUIItem>> levelUIItemList;
  int selectedLevelIndex = 0;

  void CreateLevelHolders(std::shared_ptr<const LevelContainer> _levelDataContainer);
  void Show() override;
  void UpdateLevelInformation();
  // A record not in the list (or none) changes nothing.
  void SelectLevel(const LevelData* _levelData);
  void SelectFirstLevel();
  // Does nothing while the choice is a locked level (or none).
  void PlayOnClick();
  // None when the list is empty.
  const LevelData* GetCurrentLevelData() const;
  // Keys and gamepad scroll the strip while the list is on top.
  void OnUpdate() override;

 protected:
  void Start() override;

 private:
  jw::Coroutine StartUp();
  void BindOnce();
  int LevelCount() const;
  void RefreshRows();
  int LastUnlockedIndex() const;
  void BringChoiceIntoView();

  static inline jw::Handle<MenuLevelSelection> instance;
  bool bound = false;
  // Something chose a level (a row, Show, a caller), so the start-up leaves the choice alone.
  bool choiceMade = false;
  bool levelInPlay = false;
  jw::Subscription onLevelsLoaded;
  jw::Subscription onLevelBuilt;
  jw::Subscription onLevelClosed;
};
