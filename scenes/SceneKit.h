// Small builders the authored scenes share: lit materials and mesh objects, interface
// elements placed by anchor, panels and labels, and a component that keeps a rectangle on the
// screen's safe area. Scene code only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"

namespace scenekit {

std::shared_ptr<jw::Material> Lit(jw::Color base, float smoothness = 0.5f);
// A lit material of `base` colour made of `preset` (engine/render/MaterialPresets.h: "concrete",
// "wood", "glass", ...); an unknown name keeps the plain defaults.
std::shared_ptr<jw::Material> Lit(jw::Color base, const char* preset);
jw::SceneObject* MeshObject(const std::string& name, jw::Transform* parent, std::shared_ptr<jw::Mesh> mesh,
                            std::shared_ptr<jw::Material> material, jw::Vector3 position, jw::Vector3 euler = {},
                            bool collider = false);

// An interface object on the UI layer, placed at `anchor` of its parent.
jw::SceneObject* UiObject(const std::string& name, jw::Transform* parent, jw::Vector2 anchor, jw::Vector2 size,
                          jw::Vector2 position, jw::Vector2 pivot = {0.5f, 0.5f});
jw::Image* Panel(jw::SceneObject* o, jw::Color color, const char* sprite = "rounded");
jw::Text* Label(jw::SceneObject* o, const std::string& text, float size, jw::TextAlignment alignment,
                jw::Color color = jw::Color::White());

// Landscape lays out on 1920 x 1080 units, portrait on 1080 x 1920, both matching the short
// side: it is always 1080 units, so a tall phone held upright adds height rather than taking
// width away from cards and buttons laid out for 1080.
class OrientationFit : public jw::Component {
 public:
  jw::Handle<jw::Canvas> canvas;

 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

// Gives an overlay's own root canvas (the consent form) the same fit as the menus.
void FitToOrientation(jw::SceneObject* canvasObject);

using jw::SafeAreaFitter;

// Moves its rectangle between two anchored positions as the screen turns (the top strip is
// narrower when the device is held upright).
class OrientationPlacement : public jw::Component {
 public:
  jw::Vector2 landscape{};
  jw::Vector2 portrait{};
  // When set, the portrait position is also taken while the parent is narrower than this.
  float narrowBelow = 0.0f;

 protected:
  void Update() override;
};

// Shrinks its rectangle evenly (never grows it) until its laid-out size fits inside its
// parent's: a screen laid out once on a wide board still fits a 4:3 tablet or an upright phone
// with a notch, keeping every gap between its controls.
class FitInside : public jw::Component {
 public:
  // When set, the size laid out on while the screen is upright (and `landscape` otherwise).
  jw::Vector2 landscape{};
  jw::Vector2 portrait{};

 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

// Keeps its rectangle's centre on the screen's centre, wherever the safe area puts its parent:
// the crosshair marks where the camera looks (the middle of the whole 3D view), which a notch
// on one side or a home bar does not move.
class ScreenCentre : public jw::Component {
 protected:
  void LateUpdate() override;
};

// Hides (and stops taking pointers for) the children of `strip` that do not lie wholly inside
// this rectangle: a scrolled strip shows only the rows on the screen.
class StripWindow : public jw::Component {
 public:
  jw::Handle<jw::SceneObject> strip;

 protected:
  void LateUpdate() override;
};

}  // namespace scenekit
