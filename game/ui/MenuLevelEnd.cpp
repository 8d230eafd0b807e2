#include "game/ui/MenuLevelEnd.h"

#include "game/ui/MenuManager.h"

MenuLevelEnd::MenuLevelEnd() {
  instance = this;
  popMenuOnBackButtonPressed = true;
}

MenuLevelEnd::~MenuLevelEnd() {
  if (instance.Get() == this) instance.Reset();
}

MenuLevelEnd* MenuLevelEnd::Instance() { return instance.Get(); }

void MenuLevelEnd::ShowEndScreen(bool _isSuccess) {
  if (!_isSuccess) return;
  if (MenuManager* menus = MenuManager::Instance()) {
    MenuBase* screen = menus->levelEndMenu.Get();
    menus->PushMenu(screen != nullptr ? screen : this);
  }
  // The next level's unlock and the level's picture come with the level controller.
  if (jw::SceneObject* panel = levelSuccessPanel.Get()) panel->SetActive(true);
}

void MenuLevelEnd::Show() {
  MenuBase::Show();
  if (jw::Button* b = rewardButton.Get()) b->GetSceneObject()->SetActive(true);
  if (jw::Button* b = nextLevelButton.Get()) b->GetSceneObject()->SetActive(true);
}
