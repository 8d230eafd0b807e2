// Tweens of the interface's values, in the same Tweens namespace as the transform tweens
// (engine/tween/Tweens.h): each is tagged with its component (Tweens::Kill(&image)) and stops by
// itself once the component is freed.
#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tweens.h"

namespace jw {

class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

namespace Tweens {

std::shared_ptr<ValueTween<Color>> ColorTo(Graphic& g, Color end, float seconds);
std::shared_ptr<ValueTween<float>> Fade(Graphic& g, float alphaEnd, float seconds);
std::shared_ptr<ValueTween<float>> Fade(CanvasGroup& g, float alphaEnd, float seconds);
std::shared_ptr<ValueTween<float>> FillAmount(Image& image, float end, float seconds);
std::shared_ptr<ValueTween<Vector2>> AnchorPos(RectTransform& r, Vector2 end, float seconds);

}  // namespace Tweens
}  // namespace jw
