/*
 * Pushes saved settings out to the engine services and the main camera. Awake subscribes to both
 * the settings and the platform's full-screen state before applying everything once; OnDestroy
 * drops both subscriptions by the ids kept. The field of view alone is applied again in every
 * LateUpdate.
 */
#include "game/flow/SettingsApplier.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderWorld.h"
#include "game/model/cleaning/DirtMaterial.h"
#include "game/model/save/PlayerSettings.h"

namespace jetwash {

namespace {
constexpr float kWideAspect = 16.0f / 9.0f;
constexpr float kRadians = 3.14159265f / 180.0f;

void ApplyFieldOfView() {
  if (jw::Camera* camera = jw::Camera::Main()) {
    camera->SetFieldOfView(SettingsApplier::VerticalFieldOfView(PlayerSettings::FieldOfView(), camera->Aspect()));
  }
}
}  // namespace

float SettingsApplier::VerticalFieldOfView(float setting, float aspect) {
  // Written as a negation so that a NaN aspect also returns the setting unchanged, as zero and
  // negative ones do.
  if (!(aspect > 0.0f) || aspect >= kWideAspect) return setting;
  // Half the width seen at distance 1 in the 16:9 view. With a setting of 60 and a square screen,
  // tan 30° * 16/9 is about 1.026, which gives a vertical angle of about 91.5°.
  const float halfWidth = std::tan(setting * 0.5f * kRadians) * kWideAspect;
  return 2.0f * std::atan(halfWidth / aspect) / kRadians;
}

void SettingsApplier::ApplyNow() {
  jw::Engine& engine = jw::Engine::Get();
  const bool stripes = PlayerSettings::RevealHighlightStyle() == HighlightStyle::Stripes;
  engine.Service<jw::RenderWorld>().SetGlobalFloat(dirtmaterial::kRevealStripes, stripes ? 1.0f : 0.0f);
  engine.Service<jw::AudioMixer>().SetMasterVolume(PlayerSettings::MasterVolume());
  engine.Service<jw::RenderScaleController>().SetTargetFrameRate(PlayerSettings::TargetFrameRate());
  // Requested only on a difference, so a state the listener in Awake has just copied into the
  // settings is not sent back to the platform.
  if (jw::Application::FullScreen() != PlayerSettings::FullScreen()) {
    jw::Application::SetFullScreen(PlayerSettings::FullScreen());
  }
  ApplyFieldOfView();
}

void SettingsApplier::Awake() {
  listener = PlayerSettings::changed.Subscribe([] { ApplyNow(); });
  fullScreenListener = jw::Application::FullScreenChanged().Subscribe([](bool fullScreen) {
    if (PlayerSettings::FullScreen() != fullScreen) PlayerSettings::SetFullScreen(fullScreen);
  });
  ApplyNow();
}

void SettingsApplier::LateUpdate() { ApplyFieldOfView(); }

void SettingsApplier::OnDestroy() {
  PlayerSettings::changed.Unsubscribe(listener);
  jw::Application::FullScreenChanged().Unsubscribe(fullScreenListener);
}

}  // namespace jetwash
