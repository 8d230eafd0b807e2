// The audio object: the music source first (looping, playing from the start), then the
// controller with the interface, water, cash and part-complete sounds.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/GameSounds.h"
#include "scenes/main/MainSceneParts.h"

using namespace jetwash;

using namespace jw;

namespace mainscene {

void BuildAudio(Transform* root) {
  SceneObject* audio = CreateObject("Audio", root);
  audio->SetActive(false);
  auto* music = audio->AddComponent<AudioSource>();
  music->SetClip(GameSounds::MusicLoop());
  music->SetLoop(true);
  music->SetPlayOnAwake(true);
  music->SetVolume(0.35f);
  auto* controller = audio->AddComponent<AudioController>();
  controller->buttonClick = GameSounds::Click();
  controller->menuForward = GameSounds::MenuForward();
  controller->menuBack = GameSounds::MenuBack();
  controller->waterMid = GameSounds::WaterLoop();
  controller->waterRotate = GameSounds::HoseRotate();
  controller->cashRegister = GameSounds::CashRegister();
  controller->partComplete = GameSounds::Chime();
  controller->cleanSpot = GameSounds::Squeak();
  audio->SetActive(true);
}

}  // namespace mainscene
