// The menu stack of the main scene. The top of the stack is the current menu: it alone gets
// the per-frame OnUpdate and the back button, and its Show decides the top bar, the banner,
// the page view and the safe-area fit. After any pop or clear the stack is never empty: the
// main menu is always at the bottom. Every frame the back key (Escape; the phone's back button
// arrives as it) runs BackButtonPressed, then the top menu's OnUpdate. While a level is being
// built (GameEvents::levelLoading) the back button does nothing: the stack is changing under it.
//
// One per scene, reached through MenuManager::Instance(), set when the component wakes.
// The menu fields are authored; a menu destroyed with its scene reads as none and is skipped.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MenuBase.h"
#include "engine/core/Listen.h"

class TopBar;

class MenuManager : public jw::Component {
 public:
  static MenuManager* Instance() { return _instance.Get(); }

  // The scene's menus (MenuMain, MenuSettings, MenuCheats, MenuToolSelection,
  // MenuLevelSelection, MenuInGame, MenuLevelEnd), authored.
  jw::Handle<MenuBase> mainMenu;
  jw::Handle<MenuBase> settingsMenu;
  jw::Handle<MenuBase> cheatsMenu;
  jw::Handle<MenuBase> toolSelectionMenu;
  jw::Handle<MenuBase> levelSelectionMenu;
  jw::Handle<MenuBase> inGameMenu;
  jw::Handle<MenuBase> levelEndMenu;
  // Full-screen panel the advert start-up shows while input must be blocked.
  jw::Handle<jw::SceneObject> advertBlockerPanel;
  // The frame where the banner advert sits.
  jw::Handle<jw::SceneObject> bannerAdObject;
  jw::Handle<jw::RectTransform> uiCanvasRect;
  jw::Handle<jw::RectTransform> bannerAdLabelRect;
  jw::Handle<TopBar> topBar;

  std::vector<jw::Handle<MenuBase>>& GetMenuStack() { return menuStack; }
  // The current menu, or none.
  MenuBase* Top() const;

  void PushMenu(MenuBase* _toPush);
  void OverlayMenu(MenuBase* _toOverlay);
  void StackMenu(MenuBase* _toStack, bool _andShow);
  void PopMenu(bool _showPrev);
  void PopMenu() { PopMenu(true); }
  void ClearToMainMenu(bool _andShowMainMenu);
  void ClearToMainMenu() { ClearToMainMenu(true); }
  void HideMenuTopOfStack();
  void ShowMenuTopOfStack();
  void UpdateCurrentMenuSafeZone();
  void BackButtonPressed();

  void DisplaySettingsMenu() { PushMenu(settingsMenu.Get()); }
  void DisplayCheatsMenu() { PushMenu(cheatsMenu.Get()); }
  void DisplayToolSelectionMenu() { PushMenu(toolSelectionMenu.Get()); }
  void DisplayLevelSelectionMenu() { PushMenu(levelSelectionMenu.Get()); }
  void DisplayInGameMenu() { PushMenu(inGameMenu.Get()); }
  void DisplayLevelEndMenu() { PushMenu(levelEndMenu.Get()); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline jw::Handle<MenuManager> _instance;
  std::vector<jw::Handle<MenuBase>> menuStack;
  bool levelLoading = false;
  jw::Subscription onLevelLoading, onLevelBuilt, onGameEnded, onAdvertBlocker, onBannerShown;
};
