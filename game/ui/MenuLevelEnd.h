// The level-end screen: shown when every part of the level's object is clean. It shows the
// success panel and, from there, pays the level out (standard or rewarded). Instance() is set
// when the component is created. The back button cannot leave it. Main thread only.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/MenuBase.h"

class MenuLevelEnd : public MenuBase {
 public:
  MenuLevelEnd();
  ~MenuLevelEnd() override;

  static MenuLevelEnd* Instance();

  // Authored.
  jw::Handle<jw::SceneObject> levelSuccessPanel;
  jw::Handle<jw::Button> rewardButton;
  jw::Handle<jw::Button> nextLevelButton;
  jw::Handle<jw::Image> levelImage;

  // Opens the screen on top of the HUD; false does nothing.
  void ShowEndScreen(bool _isSuccess);

  void Show() override;
  void OnBackButtonPressed() override {}

 private:
  static inline jw::Handle<MenuLevelEnd> instance;
};
