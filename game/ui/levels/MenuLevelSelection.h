// The level list: one row per level in a horizontal strip (rows 175 units apart), locked
// levels greyed with a lock badge and an unlock-for-an-advert button. It keeps the current
// level choice the rest of the game reads (the level-end screen's picture, the tool menu's
// first-run start). Every Show preselects the last unlocked level (clamped to the list) and
// scrolls the strip to it. Play builds the chosen level.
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
#include "game/model/levels/LevelContainer.h"
#include "game/ui/levels/LevelUIItem.h"
#include "game/ui/MenuBase.h"
#include "engine/core/Listen.h"

class MenuLevelSelection : public MenuBase {
 public:
  MenuLevelSelection();
  ~MenuLevelSelection() override;

  static MenuLevelSelection* Instance() { return instance.Get(); }

  static constexpr float kRowSpacing = 175.0f;

  // Authored.
  jw::Handle<jw::SceneObject> levelUIItemContainer;
  jw::TemplateOf<LevelUIItem> levelUIItemTemplate;
  jw::Handle<jw::Button> playButton;

  std::shared_ptr<const LevelContainer> levelDataContainer;
  std::vector<jw::Handle<LevelUIItem>> levelUIItemList;
  int selectedLevelIndex = 0;

  void CreateLevelHolders(std::shared_ptr<const LevelContainer> _levelDataContainer);
  void Show() override;
  void UpdateLevelInformation();
  // A record not in the list (or none) changes nothing.
  void SelectLevel(const LevelData* _levelData);
  void SelectFirstLevel();
  void PlayOnClick();
  // None when the list is empty.
  const LevelData* GetCurrentLevelData() const;

 protected:
  void Start() override;

 private:
  jw::Coroutine StartUp();
  void BindOnce();
  int LevelCount() const;

  static inline jw::Handle<MenuLevelSelection> instance;
  bool bound = false;
  jw::Subscription onLevelsLoaded;
};
