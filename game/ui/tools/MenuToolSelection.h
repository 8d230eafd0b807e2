// The tool menu: browse the catalogue by category, buy and equip tools, and go on to the
// levels once every unlocked category holds an owned tool and the selection is owned (play
// readiness). Until then it offers buy for an unowned selection and next for the following
// unlocked category, which walks a first-time player through buying a gun and a nozzle.
// Opened from the HUD (HideAllButtons) it is an equip-and-buy screen: play and next stay
// hidden and every change shows in the player's hands at once.
//
// It shows the model's tool catalogue (EquippedTools: position 0 the wash guns, position 1 the
// nozzles) and puts the equipped tools in the hands (ShowTools), which also sizes the hose
// from the gun. Rows are pooled and placed one per slot; categories of fewer than 4 tools
// start one slot in. Instance() is set when the component is created. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/model/util/ObjectPool.h"
#include "game/ui/tools/ToolCategoryItem.h"
#include "game/model/tools/ToolData.h"
#include "game/model/tools/ToolDataContainer.h"
#include "game/ui/tools/ToolUIItem.h"
#include "game/ui/MenuBase.h"
#include "engine/core/Listen.h"

class MenuToolSelection : public MenuBase {
 public:
  MenuToolSelection();
  ~MenuToolSelection() override;

  static MenuToolSelection* Instance();

  // What the play button needs of the level selection menu; the scene wires it.
  struct LevelSelectionLink {
    std::function<void()> SelectFirstLevel;
    std::function<void()> PlayOnClick;
    std::function<void()> UpdateLevelInformation;
  };

  // The catalogue it shows: the model's (EquippedTools::Catalogue), none until a scene set one.
  const ::ToolDataContainer* ToolDataContainer() const;
  const ToolData* selectedToolData = nullptr;
  jw::TemplateOf<ToolUIItem> toolUITemplate;
  std::vector<jw::Handle<ToolUIItem>> toolUIList;
  std::unique_ptr<ObjectPool<ToolUIItem>> toolUIPool;
  jw::TemplateOf<ToolCategoryItem> categoryButtonTemplate;
  std::vector<jw::Handle<ToolCategoryItem>> categoryButtonList;
  jw::Handle<jw::Button> buyButton;
  jw::Handle<jw::Button> nextButton;
  jw::Handle<jw::Button> playButton;
  jw::Handle<jw::Image> selectedToolDisplayImage;
  // The row slots in screen order: at least 4, and as many as the largest category has tools.
  std::vector<jw::Handle<jw::SceneObject>> toolUIContainer;
  jw::Handle<jw::SceneObject> toolUIDiscardedContainer;
  jw::Handle<jw::SceneObject> categoryButtonContainer;
  jw::Handle<jw::Text> selectedToolNameText;
  jw::Handle<jw::Text> selectedToolDescText;
  jw::Handle<jw::Text> selectedToolPriceText;
  jw::Handle<jw::SceneObject> priceContainerGO;
  // Authored, optional: "Equipped" or "Owned" on the picture card, shown while the price is not.
  jw::Handle<jw::Text> selectedToolStatusText;
  jw::Handle<jw::RectTransform> tutorialHand;
  jw::Handle<MenuBase> levelSelectionMenu;
  LevelSelectionLink levelSelection;

  int selectedCategoryIndex = -1;
  int selectedToolIndex = 0;
  bool openedInGame = false;

  void Show() override;
  void Hide() override;
  void OnBackButtonPressed() override;

  void SelectCategory(int _index);
  void SelectTool(int _index);
  void EquipTool(ToolCategories::Categories _category, int _selectedIndex);
  // The equipped gun and nozzle into the hands, then the hose takes the gun's footprint.
  void ShowTools();
  // From the HUD: hides buy, play and next until the next Hide.
  void HideAllButtons();
  void BuyTool();
  void ShowNextCategory(int _index);
  void PlayOnClick();

  static constexpr int kInitialPoolSize = 10;
  static constexpr int kFewToolsSlots = 4;

 protected:
  void Awake() override;

 private:
  // The pool, the click bindings and the category buttons, once the fields are wired.
  void Create();
  void ListCategoryButtons();
  void ListItems();
  void PutAllItemsToPool();
  void CheckPlayReadiness();
  // The rows' status lines and the card's price or ownership, from the saved values.
  void RefreshOwnership();
  bool IsCategoryLocked(int _index) const;
  int CategoryCount() const;

  bool created = false;
  static inline jw::Handle<MenuToolSelection> instance;
  jw::Subscription onGameStarted;
};
