// Plays every sound of the game (music, interface sounds, the hose's water) and owns the master
// sound switch: the saved SoundEnabled flag sets the global listener volume, and a temporary
// mute holds it at 0 while a full-screen advert shows. Callers use the static operations and
// never hold the component.
//
// Lives on the main scene's audio object, whose first AudioSource is the music (set up by the
// scene: clip, loop, play on awake). On creation it sets Instance and adds the ten effect sources;
// entry 0 also carries every one-shot, which overlaps any loop on it. The effect list only grows:
// a loop request that finds every source busy adds one more for the rest of the run.
// Main thread only.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/model/GameContext.h"

class AudioController : public jw::Component {
 public:
  static constexpr int kEffectSources = 10;

  // The live controller, or none before it is created and after its scene is gone.
  static AudioController* Instance() { return _instance.Get(); }

  jw::Handle<jw::AudioSource> musicSource;
  std::vector<jw::Handle<jw::AudioSource>> sfxSources;
  jw::AudioClipRef buttonClick;
  jw::AudioClipRef menuForward;
  jw::AudioClipRef menuBack;
  jw::AudioClipRef waterStart;  // authored, never played
  jw::AudioClipRef waterMid;    // the running-water loop
  jw::AudioClipRef waterEnd;    // authored, never played
  jw::AudioClipRef waterRotate;
  jw::AudioClipRef cashRegister;
  jw::AudioClipRef partComplete;  // the chime when a part of the object is clean
  jw::AudioClipRef cleanSpot;     // the spray moved onto a spot with nothing left to clean

  // Stores the switch and applies it: listener volume 1 when enabled, else 0. Works with or
  // without a controller in the scene.
  static void SetAudioEnabled(bool _enabled);
  // Advert mute: true silences; false restores 1 only when sound is enabled.
  static void TempPauseAudio(bool _pause);
  // The music switch: stores it and stops or restarts the music source. The sound switch
  // stays the master: with sound off the music is silent whatever this says.
  static void SetMusicEnabled(bool _enabled);

  // Effects; without a controller in the scene they do nothing.
  static void PlayButtonClick();
  static void PlayMenuForward();
  static void PlayMenuBackward();
  static void PlayWaterRotate();
  static void PlayWaterStart();
  static void StopWater();
  static void OnCashChanged();
  static void PlayPartComplete();
  static void PlayCleanSpot();

  // Raised for every one-shot effect a controller plays (the click, the cash register...),
  // for listeners that count or show sounds; the current engine's.
  static const jetwash::GameContext::Event<const jw::AudioClipRef&> oneShotPlayed;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void PlayLoopingSfx(const jw::AudioClipRef& _clip);
  void StopLoopingSfx(const jw::AudioClipRef& _clipToStop);
  void PlayOneShot(const jw::AudioClipRef& clip);
  jw::AudioSource* AddEffectSource(bool loop);

  static inline jw::Handle<AudioController> _instance;
};
