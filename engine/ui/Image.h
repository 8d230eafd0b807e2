// A picture in the interface: a sprite (none draws a plain rectangle of the colour) stretched
// over the element's rectangle. A filled image shows only part of itself: fillAmount 0..1 of
// the width (horizontal), the height (vertical) or of a full turn around the centre (radial),
// starting from the fill origin.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace jw {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origin, where the shown part starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
// 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  ImageType Type() const { return type; }
  void SetType(ImageType t) { type = t; }
  FillMethod GetFillMethod() const { return fillMethod; }
  void SetFillMethod(FillMethod m) { fillMethod = m; }
  int GetFillOrigin() const { return fillOrigin; }
  void SetFillOrigin(int origin) { fillOrigin = origin; }
  bool FillClockwise() const { return fillClockwise; }
  void SetFillClockwise(bool v) { fillClockwise = v; }
  float FillAmount() const { return fillAmount; }
  // Clamped to 0..1; a NaN counts as 0 so a bad progress value never draws garbage.
  void SetFillAmount(float v);
  bool PreserveAspect() const { return preserveAspect; }
  void SetPreserveAspect(bool v) { preserveAspect = v; }
  const Image* AsImage() const override { return this; }

 private:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
};

}  // namespace jw
