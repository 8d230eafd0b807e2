// A second, self-contained way of cleaning one object: while the primary pointer (the mouse
// button or the first touch) is held, the pointer's ray is cast from the main camera and a
// brush is stamped into the object's own dirt mask where it hits, at least 7 pixels (counted
// along the axes) from the last stamp. The green channel is the dirt; each stamp leaves the
// brush's green share of the dirt under each brush pixel, so repeated stamps fade it. Each
// stamp is uploaded at once (Apply), so what the panel shows follows its count.
// It keeps its own total, independent of the level object, the hose and the HUD.
//
// Brush pixels that fall outside the mask are skipped: neither read, written nor counted, so
// the dirt left always matches the mask. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"

class SolarPanel : public jw::Component {
 public:
  std::shared_ptr<const jw::Texture2D> dirtMaskTextureBase;
  std::shared_ptr<const jw::Texture2D> dirtBrush;
  std::shared_ptr<jw::Texture2D> dirtMaskTexture;
  std::shared_ptr<jw::Material> material;
  jw::Handle<jw::Text> uiText;  // not written here
  float dirtAmountTotal = 0.0f;
  float dirtAmount = 0.0f;
  int lastPaintPixelX = 0;
  int lastPaintPixelY = 0;

  static constexpr int kMinStampDistance = 7;

  // The share of dirt still on the object: 1 untouched, 0 clean.
  float GetDirtAmount() const;
  // One stamp at mask pixel (x, y) unless it is too close to the last; true when stamped.
  bool PaintAt(int _x, int _y);

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool held = false;
  jw::Vector2 pointer{};
};
