// Base of everything drawn in the interface tree (images, text labels). A graphic has a colour
// and may be a raycast target: the event system only lands presses on raycast targets, so an
// invisible full-screen image is how a panel blocks the presses under it. A button's state tint
// is kept apart from the colour so colour tweens and the tint do not fight.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace jw {

class RectTransform;

class Graphic : public Component {
 public:
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool v) { raycastTarget = v; }
  Color Tint() const { return tint; }
  void SetTint(Color c) { tint = c; }

  // Colour as drawn: colour x tint x the canvas groups' alpha.
  Color DrawColor() const;
  // Added when the graphic first wakes; none before that.
  RectTransform* GetRectTransform() const;
  // Whether a press at this screen point lands on this graphic (active, enabled, raycast
  // target, inside the rectangle, not below a group that lets presses through).
  bool Raycast(Vector2 screenPoint) const;

  // Cheap kind checks for the draw list (no dynamic_cast per element and frame).
  virtual const class Image* AsImage() const { return nullptr; }
  virtual const class Text* AsText() const { return nullptr; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Color color = Color::White();
  Color tint = Color::White();
  bool raycastTarget = true;
};

}  // namespace jw
