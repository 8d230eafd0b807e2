/*
 * Brings a menu on screen and fits its content to the usable part of the display. Show runs the
 * steps in a fixed order: first-time setup, top bar, root object, banner, page view, and last the
 * layout, which depends on the banner's state. AdjustSafeSpace does the layout from its arguments
 * alone, so it also serves content outside a menu.
 */
#include "game/ui/MenuBase.h"

#include <algorithm>

#include "engine/ui/Screen.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/KTCloudManager.h"
#include "game/ui/MenuManager.h"
#include "game/ui/TopBar.h"

void MenuBase::Show() {
  // Comes before the rest so that settings changed in an OnInitalize override, such as showBanner,
  // take effect in this same Show. The flag is set after the hook returns, so IsInitialized is
  // still false inside it.
  if (!isInitialized) {
    OnInitalize();
    isInitialized = true;
  }
  if (TopBar* bar = GetTopBar()) bar->SetUp(this);
  if (jw::SceneObject* root = menuRootObject.Get()) root->SetActive(true);
  KTBanner& banner = KTAdvertManager::Banner();
  // Acts only when the banner's state differs from the menu's wish, so moving between two menus
  // that agree leaves it alone.
  if (showBanner && !banner.IsBannerShowing()) {
    banner.Show();
  } else if (!showBanner && banner.IsBannerShowing()) {
    banner.Hide();
  }
  if (!menuName.empty()) KTCloudManager::Analytics().LogPageView(menuName);
  // Must follow the banner switch, because the layout asks whether the banner is showing.
  UpdateSafeArea();
}

void MenuBase::Hide() {
  if (jw::SceneObject* root = menuRootObject.Get()) root->SetActive(false);
}

void MenuBase::OnBackButtonPressed() {
  // With the flag off, the press is ignored and the menu stays.
  if (!popMenuOnBackButtonPressed) return;
  if (MenuManager* manager = MenuManager::Instance()) manager->PopMenu(true);
}

bool MenuBase::IsMenuShowing() const {
  const jw::SceneObject* root = menuRootObject.Get();
  return root != nullptr && root->ActiveSelf();
}

void MenuBase::UpdateSafeArea() {
  if (!contentToAdjust || !canvasParent) return;
  AdjustSafeSpace(canvasParent.Get(), contentToAdjust.Get(), showBanner, false);
}

TopBar* MenuBase::GetTopBar() const {
  MenuManager* manager = MenuManager::Instance();
  return manager != nullptr ? manager->topBar.Get() : nullptr;
}

void MenuBase::AdjustSafeSpace(jw::Canvas* _canvasParent, jw::RectTransform* _contentToAdjust, bool _showBanner,
                               bool _isTopBanner) {
  if (_canvasParent == nullptr || _contentToAdjust == nullptr) return;
  const jw::Rect safe = jw::Screen::SafeArea();
  const jw::Rect pixels = _canvasParent->PixelRect();
  const float w = pixels.width;
  const float h = pixels.height;
  // A window minimised to nothing has no safe area to fit; dividing would write NaN anchors.
  if (w <= 0.0f || h <= 0.0f) return;
  // Anchors are fractions of the canvas: on 1000 by 2000 pixels, a safe area from y 100 with
  // height 1800 gives vertical anchors 0.05 and 0.95.
  const jw::Vector2 anchorMin{safe.x / w, safe.y / h};
  const jw::Vector2 anchorMax{(safe.x + safe.width) / w, (safe.y + safe.height) / h};
  _contentToAdjust->SetAnchors(anchorMin, anchorMax);
  const KTBanner& banner = KTAdvertManager::Banner();
  if (banner.IsBannerShowing() && _showBanner) {
    const jw::RectTransform* canvasRect = _canvasParent->GetRectTransform();
    const jw::Vector2 canvasSize = canvasRect != nullptr ? canvasRect->GetRect().Size() : jw::Vector2{};
    const float bannerHeight = banner.GetNonPaddedHeight(canvasSize);
    if (_isTopBanner) {
      // The top offset is negative to move the edge down: a banner 150 high gives -175. The
      // horizontal offset is kept.
      _contentToAdjust->SetOffsetMax({_contentToAdjust->OffsetMax().x, -(bannerHeight + kBannerMargin)});
    } else {
      _contentToAdjust->SetOffsetMin({_contentToAdjust->OffsetMin().x, safe.y + bannerHeight + kBannerMargin});
    }
  } else {
    _contentToAdjust->SetAnchors(anchorMin, anchorMax);
  }
}

void MenuBase::OnValidate() {
  // The fallback comes before the stripping, so an object's name is cleaned too: "Main Menu"
  // becomes "MainMenu".
  if (menuName.empty()) menuName = GetSceneObject()->Name();
  menuName.erase(std::remove(menuName.begin(), menuName.end(), ' '), menuName.end());
}
