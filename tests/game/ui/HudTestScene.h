// The menus the cleaning code talks to, wired as the main scene wires them: a menu manager,
// the in-game HUD (water and auto-complete buttons, part name, bars, percentage, three stars)
// and the level-end screen with its success panel.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"

namespace cleaningtest {

// What BuildHud made, kept as plain pointers for the tests to read. The scene owns the objects, so
// the pointers are good only while those objects exist.
struct HudScene {
  MenuManager* manager = nullptr;
  MenuInGame* inGame = nullptr;
  MenuLevelEnd* levelEnd = nullptr;
  jw::Image* localBar = nullptr;
  jw::Image* totalBar = nullptr;
  jw::Text* totalText = nullptr;
  jw::Text* partText = nullptr;
  std::vector<jw::Image*> stars;

  // Times the level-end screen was pushed.
  int EndScreensShown() const {
    // The count comes from the stack as it stands now: a screen pushed twice counts as two, and
    // one that has been popped no longer counts.
    const auto& stack = manager->GetMenuStack();
    return static_cast<int>(std::count_if(stack.begin(), stack.end(),
                                           [&](const jw::Handle<MenuBase>& m) { return m.Get() == levelEnd; }));
  }
};

// Makes a new object under the parent and returns the component added to it. Names need not be
// unique; the three stars share one.
template <class T>
T* Child(jw::SceneObject* parent, const char* name) {
  return jw::CreateObject(name, &parent->GetTransform())->AddComponent<T>();
}

// Builds the menus from the top down and shows the HUD as its last step. It is inline because
// several test files may include this header.
inline HudScene BuildHud() {
  HudScene h;
  jw::SceneObject* menus = jw::CreateObject("Menus");
  h.manager = menus->AddComponent<MenuManager>();

  jw::SceneObject* hudObject = jw::CreateObject("MenuInGame", &menus->GetTransform());
  h.inGame = hudObject->AddComponent<MenuInGame>();
  jw::SceneObject* hudRoot = jw::CreateObject("Root", &hudObject->GetTransform());
  h.inGame->menuRootObject = hudRoot;
  jw::SceneObject* water = jw::CreateObject("Water", &hudRoot->GetTransform());
  // The water button needs an image on its own object, since the tests read the selected or
  // unselected sprite through the button's GetImage.
  water->AddComponent<jw::Image>();
  h.inGame->waterToggleButton = water->AddComponent<jw::Button>();
  h.inGame->autoCompleteButton = Child<jw::Button>(hudRoot, "AutoComplete");
  h.partText = Child<jw::Text>(hudRoot, "PartName");
  h.inGame->selectedPartText = h.partText;
  h.totalText = Child<jw::Text>(hudRoot, "TotalText");
  h.inGame->totalProgressText = h.totalText;
  h.localBar = Child<jw::Image>(hudRoot, "LocalBar");
  h.inGame->localProgressFillImage = h.localBar;
  h.totalBar = Child<jw::Image>(hudRoot, "TotalBar");
  h.inGame->totalProgressFillImage = h.totalBar;
  for (int i = 0; i < 3; ++i) {
    // The same images go into both lists in the same order, so stars[i] is the image the HUD fills
    // as its star i.
    h.stars.push_back(Child<jw::Image>(hudRoot, "Star"));
    h.inGame->localProgressStarFillImages.emplace_back(h.stars.back());
  }
  // Two different names give the tests two sprites to tell the water button's states apart.
  h.inGame->buttonSelectedSprite = jw::Sprite::Named("ButtonSelected");
  h.inGame->buttonUnselectedSprite = jw::Sprite::Named("ButtonUnselected");

  jw::SceneObject* endObject = jw::CreateObject("MenuLevelEnd", &menus->GetTransform());
  h.levelEnd = endObject->AddComponent<MenuLevelEnd>();
  jw::SceneObject* endRoot = jw::CreateObject("Root", &endObject->GetTransform());
  // The end screen's root and its success panel start hidden, so a test that finds them active
  // knows that the code under test opened them.
  endRoot->SetActive(false);
  h.levelEnd->menuRootObject = endRoot;
  jw::SceneObject* panel = jw::CreateObject("SuccessPanel", &endRoot->GetTransform());
  panel->SetActive(false);
  h.levelEnd->levelSuccessPanel = panel;

  h.manager->inGameMenu = h.inGame;
  h.manager->levelEndMenu = h.levelEnd;
  h.manager->mainMenu = h.inGame;  // the stack's bottom; these tests have no main menu
  // This has to come last. The first show binds the water button's click, hides the auto-complete
  // button and resets the progress, so the HUD's fields must be assigned by then.
  h.manager->PushMenu(h.inGame);
  return h;
}

}  // namespace cleaningtest
