/*
 * Adapts getters and setters of interface components to tweens: each function passes Bound the
 * component, a lambda that reads the current value and one that writes the next. The lambdas
 * capture a plain pointer, not a handle, so they must not run after the component is freed.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace jw {

std::shared_ptr<ValueTween<Color>> Tweens::ColorTo(Graphic& g, Color end, float seconds) {
  Graphic* p = &g;
  return Bound<Color>(g, p, [p] { return p->GetColor(); }, [p](const Color& c) { p->SetColor(c); }, end, seconds);
}

std::shared_ptr<ValueTween<float>> Tweens::Fade(Graphic& g, float alphaEnd, float seconds) {
  Graphic* p = &g;
  return Bound<float>(
      g, p, [p] { return p->GetColor().a; },
      [p](const float& a) {
        // Reads the colour afresh on every write, so red, green and blue changed during the fade
        // are kept.
        Color c = p->GetColor();
        c.a = a;
        p->SetColor(c);
      },
      alphaEnd, seconds);
}

// Group alpha multiplies down the tree when drawn, so graphics below fade while their own colours
// stay untouched.
std::shared_ptr<ValueTween<float>> Tweens::Fade(CanvasGroup& g, float alphaEnd, float seconds) {
  CanvasGroup* p = &g;
  return Bound<float>(g, p, [p] { return p->Alpha(); }, [p](const float& a) { p->SetAlpha(a); }, alphaEnd, seconds);
}

std::shared_ptr<ValueTween<float>> Tweens::FillAmount(Image& image, float end, float seconds) {
  Image* p = &image;
  return Bound<float>(image, p, [p] { return p->FillAmount(); }, [p](const float& v) { p->SetFillAmount(v); }, end, seconds);
}

std::shared_ptr<ValueTween<Vector2>> Tweens::AnchorPos(RectTransform& r, Vector2 end, float seconds) {
  RectTransform* p = &r;
  return Bound<Vector2>(r, p, [p] { return p->AnchoredPosition(); }, [p](const Vector2& v) { p->SetAnchoredPosition(v); },
                        end, seconds);
}

}  // namespace jw
