/*
 * Registers a builder that puts the whole preloader together in code each time the scene is built.
 * The builder makes the camera and canvas first, then hands the icon and the percentage text to a
 * controller on the root, which drives them from there. The consent form is added last, and only
 * when the options ask for it.
 */
#include "scenes/PreloaderScene.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/PreloaderController.h"
#include "game/model/state/SceneIds.h"
#include "game/ui/ConsentForm.h"
#include "scenes/SceneKit.h"

using namespace jetwash;

using namespace jw;
using namespace scenekit;

namespace {

void BuildPreloader(const PreloaderSceneOptions& options) {
  SceneObject* root = CreateObject("Preloader");
  SceneObject* cameraObject = CreateObject("Main Camera", &root->GetTransform());
  cameraObject->AddComponent<Camera>();

  SceneObject* canvasObject = CreateObject("UI", &root->GetTransform());
  canvasObject->SetLayer(Layers::UI);
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->SetReferenceResolution({1920.0f, 1080.0f});
  FitToOrientation(canvasObject);
  Transform* screen = &canvasObject->GetTransform();
  SceneObject* back = UiObject("Background", screen, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(back)->Stretch();
  Panel(back, {0.05f, 0.07f, 0.11f, 1.0f}, "rounded:0");
  Text* title = Label(UiObject("Title", screen, {0.5f, 0.5f}, {1200, 180}, {0, 180}), "JETWASH", 150,
                      TextAlignment::MiddleCenter, {1.0f, 0.86f, 0.3f, 1.0f});
  title->SetBold(true);
  SceneObject* icon = UiObject("LoadingIcon", screen, {0.5f, 0.5f}, {140, 140}, {0, -80});
  // The icon is decoration, so it is kept from catching pointer input.
  Panel(icon, Color::White(), "rotate")->SetRaycastTarget(false);
  // Starts blank; the controller is given this text below and fills it in.
  Text* percent = Label(UiObject("LoadPercent", screen, {0.5f, 0.5f}, {400, 80}, {0, -220}), "", 48,
                        TextAlignment::MiddleCenter);

  auto* controller = root->AddComponent<PreloaderController>();
  controller->loadingIconTransform = icon;
  controller->loadPercentileText = percent;
  if (options.overlays) {
    ConsentForm* consent = ConsentForm::Build();
    // The form is not parented under the canvas above, so it needs its own orientation fitting.
    FitToOrientation(consent->GetSceneObject());
    consent->Install();
  }
}

}  // namespace

void RegisterPreloaderScene(SceneManager& scenes, const PreloaderSceneOptions& options) {
  // The options are captured by value because the builder runs after this call returns, when a
  // defaulted argument's temporary no longer exists.
  scenes.RegisterScene({static_cast<int>(SceneIds::Ids::Preloader), "Preloader", {},
                        [options](Scene&) { BuildPreloader(options); }});
}
