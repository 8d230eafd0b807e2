/*
 * Builds a one-panel cleaning scene entirely in code and registers it with the scene manager. Two
 * textures are computed pixel by pixel, a dirt mask and a brush, and handed to the panel component
 * along with its material and a text label. From then on a small component on the scene root polls
 * the panel every frame and refreshes that label.
 */
#include "scenes/SolarPanelScene.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NumberFormat.h"
#include "game/model/cleaning/SolarPanel.h"
#include "scenes/SceneKit.h"

using namespace jw;
using namespace scenekit;

namespace {

// Writes the panel's dirt left into its label (the panel itself never writes it).
class SolarPanelLabel : public Component {
 public:
  Handle<SolarPanel> panel;

 protected:
  void Update() override {
    // Nothing is written while the panel handle is empty or no label is assigned. The amount is a
    // fraction, so 0.25 reads as 25%.
    SolarPanel* p = panel.Get();
    if (p == nullptr || !p->uiText) return;
    p->uiText->SetText(Format("Dirt left: {0:N0}%", static_cast<double>(p->GetDirtAmount() * 100.0f)));
  }
};

// Streaky grime: green is the dirt, red follows it so the shader's dirt blend shows it too.
std::shared_ptr<Texture2D> DirtyMask(int size) {
  auto mask = Texture2D::Create(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The sine keeps the dirt between 0.5 and 1.0, so no pixel starts without any. A streak
      // repeats about every 30 pixels in x, and the small y term makes it lean.
      const float streak = 0.75f + 0.25f * std::sin(static_cast<float>(x) * 0.21f + static_cast<float>(y) * 0.05f);
      mask->SetPixel(x, y, Color{streak, streak, 0.0f, 1.0f});
    }
  }
  return mask;
}

// A soft round brush: 0.2 of the dirt left in the middle, all of it at the rim.
std::shared_ptr<Texture2D> RoundBrush(int size) {
  auto brush = Texture2D::Create(size, size);
  const float r = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance from the pixel's centre to the brush's centre, in radii: 0 in the middle, 1 at
      // the rim.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
      // Halfway out, d = 0.5 keeps 0.2 + 0.8 * 0.25 = 0.4. The square's corners lie beyond the rim
      // and keep 1.
      const float keep = d >= 1.0f ? 1.0f : 0.2f + 0.8f * d * d;
      brush->SetPixel(x, y, Color{0.0f, keep, 0.0f, 1.0f});
    }
  }
  return brush;
}

void BuildSolarPanelScene() {
  SceneObject* root = CreateObject("SolarPanelScene");
  SceneObject* cam = CreateObject("Main Camera", &root->GetTransform());
  cam->GetTransform().SetPosition({0.0f, 2.6f, 0.0f});
  cam->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  cam->AddComponent<Camera>()->SetFieldOfView(50.0f);

  auto material = Lit({0.08f, 0.16f, 0.42f, 1.0f}, 0.85f);
  SceneObject* panelObject = MeshObject("SolarPanel", &root->GetTransform(), MeshBuilder::Plane(2.4f, 1.5f), material, {},
                                        {}, true);
  // Inactive until mask, brush, material and label are all set, so the panel does not run half
  // wired.
  panelObject->SetActive(false);
  auto* panel = panelObject->AddComponent<SolarPanel>();
  panel->dirtMaskTextureBase = DirtyMask(256);
  panel->dirtBrush = RoundBrush(24);
  panel->material = material;

  SceneObject* canvasObject = CreateObject("UI", &root->GetTransform());
  canvasObject->SetLayer(Layers::UI);
  canvasObject->AddComponent<Canvas>()->SetReferenceResolution({1920.0f, 1080.0f});
  Transform* screen = &canvasObject->GetTransform();
  panel->uiText = Label(UiObject("DirtLeft", screen, {0.5f, 1.0f}, {900, 100}, {0, -80}), "", 56, TextAlignment::MiddleCenter);
  Label(UiObject("Hint", screen, {0.5f, 0.0f}, {1200, 80}, {0, 70}), "Drag over the panel to scrub it", 40,
        TextAlignment::MiddleCenter, {1, 1, 1, 0.7f});
  panelObject->SetActive(true);
  root->AddComponent<SolarPanelLabel>()->panel = panel;
}

}  // namespace

void RegisterSolarPanelScene(SceneManager& scenes) {
  scenes.RegisterScene({kSolarPanelSceneIndex, "SolarPanel", {}, [](Scene&) { BuildSolarPanelScene(); }});
}
