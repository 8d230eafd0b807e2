/*
 * On each Update, expresses the safe area as anchor fractions of the screen: x 100 at width 2000
 * gives 0.05.
 */
#include "engine/ui/SafeAreaFitter.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace jw {

void SafeAreaFitter::Fit() {
  // At least 1, so a zero size cannot cause a division by zero.
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  const Rect area = Screen::SafeArea();
  RectTransform* rt = RectOf(GetSceneObject());
  rt->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
  rt->SetOffsetMin({0, 0});
  rt->SetOffsetMax({0, 0});
}

}  // namespace jw
