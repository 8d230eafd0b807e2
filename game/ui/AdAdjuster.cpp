/*
 * Each frame matches the rectangle's bottom offset to the banner's state; Start records the left
 * offset that those writes keep.
 */
#include "game/ui/AdAdjuster.h"

#include "game/model/services/KTAdvertManager.h"
#include "game/ui/MenuManager.h"

namespace {
jw::Vector2 SizeOf(const jw::Handle<jw::RectTransform>& r) {
  const jw::RectTransform* rect = r.Get();
  return rect != nullptr ? rect->GetRect().Size() : jw::Vector2{};
}
}  // namespace

void AdAdjuster::Start() {
  const jw::RectTransform* rect = rectHolder.Get();
  minOffset = {rect != nullptr ? rect->OffsetMin().x : 0.0f, 0.0f};
}

void AdAdjuster::Update() {
  jw::RectTransform* rect = rectHolder.Get();
  if (rect == nullptr) return;
  const KTBanner& banner = KTAdvertManager::Banner();
  if (banner.IsBannerShowing()) {
    float h = bannerHeight;
    // Written as a negated test so that NaN, like the initial -1, also counts as not yet measured.
    if (!(h > 0.0f)) {
      const MenuManager* manager = MenuManager::Instance();
      if (manager == nullptr) return;
      h = usePaddedHeight ? banner.GetPaddedHeight(SizeOf(manager->uiCanvasRect), SizeOf(manager->bannerAdLabelRect))
                          : banner.GetNonPaddedHeight(SizeOf(manager->uiCanvasRect));
      bannerHeight = h;
    }
    // The y of minOffset holds the last value applied, so the rectangle is written when the height
    // changes and not on every frame.
    if (h != minOffset.y) {
      minOffset.y = h;
      rect->SetOffsetMin({minOffset.x, h});
    }
  } else if (minOffset.y != 0.0f) {
    minOffset.y = 0.0f;
    rect->SetOffsetMin({minOffset.x, 0.0f});
  }
}
