#include "game/flow/SettingsApplier.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "game/model/cleaning/DirtMaterial.h"
#include "game/model/save/PlayerSettings.h"

void SettingsApplier::ApplyNow() {
  jw::Engine& engine = jw::Engine::Get();
  const bool stripes = PlayerSettings::RevealHighlightStyle() == HighlightStyle::Stripes;
  engine.Service<jw::RenderWorld>().SetGlobalFloat(dirtmaterial::kRevealStripes, stripes ? 1.0f : 0.0f);
  engine.Service<jw::AudioMixer>().SetMasterVolume(PlayerSettings::MasterVolume());
  if (jw::Application::FullScreen() != PlayerSettings::FullScreen()) {
    jw::Application::SetFullScreen(PlayerSettings::FullScreen());
  }
  if (jw::Camera* camera = jw::Camera::Main()) camera->SetFieldOfView(PlayerSettings::FieldOfView());
}

void SettingsApplier::Awake() {
  listener = PlayerSettings::changed.Subscribe([] { ApplyNow(); });
  fullScreenListener = jw::Application::FullScreenChanged().Subscribe([](bool fullScreen) {
    if (PlayerSettings::FullScreen() != fullScreen) PlayerSettings::SetFullScreen(fullScreen);
  });
  ApplyNow();
}

void SettingsApplier::LateUpdate() {
  if (jw::Camera* camera = jw::Camera::Main()) camera->SetFieldOfView(PlayerSettings::FieldOfView());
}

void SettingsApplier::OnDestroy() {
  PlayerSettings::changed.Unsubscribe(listener);
  jw::Application::FullScreenChanged().Unsubscribe(fullScreenListener);
}
