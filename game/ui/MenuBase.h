// Base of every screen: a scene component owning one root object, activated by Show and
// deactivated by Hide. The menu stack (MenuManager) calls Show when the menu becomes current;
// Show then sets up the shared top bar, switches the banner advert to what the menu wants,
// reports the page view and fits the content to the screen's safe area (clear of the banner).
// OnInitalize runs once per menu object, inside its first Show. Main thread only.
//
// The authored fields are public so the scene code can wire them; the game's own code treats
// them as the menu's settings.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TopBarOptions.h"

class TopBar;

class MenuBase : public jw::Component {
 public:
  // Authored: shown by Show, hidden by Hide; the menu counts as showing while its own active
  // flag is set.
  jw::Handle<jw::SceneObject> menuRootObject;
  TopBarOptions topBarOptions = TopBarOptions::Nothing;
  std::string menuName;
  bool showBanner = false;
  bool popMenuOnBackButtonPressed = true;
  jw::Handle<jw::Canvas> canvasParent;
  jw::Handle<jw::RectTransform> contentToAdjust;

  virtual void Show();
  virtual void OnUpdate() {}
  virtual void Hide();
  virtual void OnBackButtonPressed();

  bool IsMenuShowing() const;
  void UpdateSafeArea();

  // Anchors the content to the safe area of the screen (as fractions of the canvas's pixel
  // rectangle) and, while the banner shows and the menu wants it, moves the content's bottom
  // edge (or top, for a top banner) clear of the banner plus a margin of 25.
  static void AdjustSafeSpace(jw::Canvas* _canvasParent, jw::RectTransform* _contentToAdjust, bool _showBanner,
                              bool _isTopBanner);
  static constexpr float kBannerMargin = 25.0f;

  // The authoring-time check of the settings: an empty name becomes the object's name, and
  // spaces are removed. The scene code calls it once the menu is wired.
  void OnValidate();

  bool IsInitialized() const { return isInitialized; }

 protected:
  virtual void OnInitalize() {}
  TopBar* GetTopBar() const;

  bool isInitialized = false;
};
