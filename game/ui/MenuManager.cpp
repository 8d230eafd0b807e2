/*
 * Keeps the open menus on a stack of handles and turns game events, the back key and requests from
 * other code into pushes, pops, hides and shows. Awake registers the instance and the listeners,
 * and Start then clears the stack down to the main menu. Update handles the back key before the
 * top menu's own update, so a menu opened by that key press is the one updated in the same frame.
 */
#include "game/ui/MenuManager.h"

#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/ui/KTMsgBox.h"
#include "game/model/state/GameEvents.h"

using namespace jetwash;

void MenuManager::Awake() {
  _instance = this;
  onLevelLoading = jw::Listen(this, GameEvents::Current().levelLoading, [](MenuManager& m, bool _loading) { m.levelLoading = _loading; });
  onLevelBuilt = jw::Listen(this, GameEvents::Current().levelBuilt, [](MenuManager& m) { m.PushMenu(m.inGameMenu.Get()); });
  onGameEnded = jw::Listen(this, GameEvents::Current().gameEnded, [](MenuManager& m) {
    m.HideMenuTopOfStack();
    m.ShowMenuTopOfStack();
  });
  onAdvertBlocker = jw::Listen(this, GameEvents::Current().advertBlocker, [](MenuManager& m, bool _block) {
    if (jw::SceneObject* panel = m.advertBlockerPanel.Get()) panel->SetActive(_block);
  });
  onBannerShown = jw::Listen(this, GameEvents::Current().bannerShown, [](MenuManager& m, bool _visible) {
    if (jw::SceneObject* frame = m.bannerAdObject.Get()) frame->SetActive(_visible);
    m.UpdateCurrentMenuSafeZone();
  });
}

void MenuManager::OnDestroy() {
  // Clears the instance only while it is still this one; if another manager has woken in the
  // meantime, its registration must survive.
  if (_instance.Get() == this) _instance.Reset();
}

void MenuManager::Start() { ClearToMainMenu(true); }

void MenuManager::Update() {
  if (jw::UiSystem::Get().Events().BackPressed()) BackButtonPressed();
  if (MenuBase* top = Top()) top->OnUpdate();
}

// Searches from the back and returns the first live menu. Dead handles are passed over here but
// stay in menuStack, so its size may exceed the number of live menus.
MenuBase* MenuManager::Top() const {
  // Menus freed with their objects are dropped from the top as they are found.
  for (auto it = menuStack.rbegin(); it != menuStack.rend(); ++it) {
    if (MenuBase* m = it->Get()) return m;
  }
  return nullptr;
}

void MenuManager::PushMenu(MenuBase* _toPush) {
  if (_toPush == nullptr) {
    // An unwired menu field: keep the current menu rather than leave a hidden top behind.
    jw::Log::Error("MenuManager:: PushMenu(): menu is null");
    return;
  }
  AudioController::PlayMenuForward();
  if (MenuBase* top = Top()) top->Hide();
  menuStack.emplace_back(_toPush);
  _toPush->Show();
}

void MenuManager::OverlayMenu(MenuBase* _toOverlay) {
  AudioController::PlayMenuForward();
  if (_toOverlay == nullptr) return;
  menuStack.emplace_back(_toOverlay);
  _toOverlay->Show();
}

// Adds the menu without a sound and without hiding the one beneath. With _andShow false the new
// top already gets OnUpdate and the back button, so the caller has to show it, for instance
// through ShowMenuTopOfStack.
void MenuManager::StackMenu(MenuBase* _toStack, bool _andShow) {
  if (_toStack == nullptr) return;
  menuStack.emplace_back(_toStack);
  if (_andShow) _toStack->Show();
}

// The entry leaves the stack before its Hide runs, so Top() already gives the menu beneath.
// Popping a lone main menu hides it, finds no live menu and lets ClearToMainMenu put it back,
// shown if _showPrev.
void MenuManager::PopMenu(bool _showPrev) {
  AudioController::PlayMenuBackward();
  if (!menuStack.empty()) {
    MenuBase* popped = menuStack.back().Get();
    menuStack.pop_back();
    if (popped != nullptr) popped->Hide();
  }
  if (Top() == nullptr) {
    ClearToMainMenu(_showPrev);
  } else if (_showPrev) {
    Top()->Show();
  }
}

void MenuManager::ClearToMainMenu(bool _andShowMainMenu) {
  while (!menuStack.empty()) {
    MenuBase* m = menuStack.back().Get();
    menuStack.pop_back();
    if (m != nullptr) m->Hide();
  }
  MenuBase* main = mainMenu.Get();
  if (main == nullptr) return;
  menuStack.emplace_back(main);
  if (_andShowMainMenu) main->Show();
}

void MenuManager::HideMenuTopOfStack() {
  AudioController::PlayMenuBackward();
  if (MenuBase* top = Top()) top->Hide();
}

void MenuManager::ShowMenuTopOfStack() {
  AudioController::PlayMenuForward();
  if (MenuBase* top = Top()) top->Show();
}

void MenuManager::UpdateCurrentMenuSafeZone() {
  if (MenuBase* top = Top()) top->UpdateSafeArea();
}

// Each guard swallows the key press. An open dialog comes before the menu, so Escape answers the
// dialog and not the screen under it.
void MenuManager::BackButtonPressed() {
  if (!SaveData::HasCompletedTutorial()) return;
  if (levelLoading) return;
  if (const jw::SceneObject* blocker = advertBlockerPanel.Get(); blocker != nullptr && blocker->ActiveInHierarchy()) return;
  if (KTMsgBox::IsShowingDialog()) {
    KTMsgBox::EscapePressed();
    return;
  }
  if (MenuBase* top = Top()) top->OnBackButtonPressed();
}
