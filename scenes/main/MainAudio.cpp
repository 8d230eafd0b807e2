// The audio object: the music source first (looping, playing from the start), then the
// controller with the interface, water, cash and part-complete sounds.
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Engine.h"
#include "game/model/services/AudioController.h"
#include "scenes/main/MainSceneParts.h"

using namespace jw;

namespace mainscene {

void BuildAudio(Transform* root) {
  SceneObject* audio = CreateObject("Audio", root);
  audio->SetActive(false);
  auto* music = audio->AddComponent<AudioSource>();
  music->SetClip(SynthClips::MusicLoop());
  music->SetLoop(true);
  music->SetPlayOnAwake(true);
  music->SetVolume(0.35f);
  auto* controller = audio->AddComponent<AudioController>();
  controller->buttonClick = SynthClips::Click();
  controller->menuForward = SynthClips::MenuForward();
  controller->menuBack = SynthClips::MenuBack();
  controller->waterMid = SynthClips::WaterLoop();
  controller->waterRotate = SynthClips::HoseRotate();
  controller->cashRegister = SynthClips::CashRegister();
  controller->partComplete = SynthClips::Chime();
  audio->SetActive(true);
}

}  // namespace mainscene
