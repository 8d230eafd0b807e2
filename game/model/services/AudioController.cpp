/*
 * Routes the static sound calls to the live controller's audio sources and applies the saved
 * switches. Awake builds the sources, then Start brings them in line with the settings. One-shots
 * go out through the first effect source and are announced on oneShotPlayed; a loop is given a
 * source by its clip, and is found by that clip again to be stopped. The master switch and the
 * advert mute act on the global listener volume instead, so they need no controller.
 */
#include "game/model/services/AudioController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "game/model/save/SaveData.h"

using namespace jetwash;

namespace {
struct Broadcasts {
  jw::Event<const jw::AudioClipRef&> oneShotPlayed;
};
}  // namespace

constinit const GameContext::Event<const jw::AudioClipRef&> AudioController::oneShotPlayed{
    []() -> jw::Event<const jw::AudioClipRef&>& { return GameContext::Current().State<Broadcasts>().oneShotPlayed; }};

void AudioController::Awake() {
  _instance = this;

  // Looked up before any effect source is added, since those have the same type and could be taken
  // for the music.
  musicSource = GetComponent<jw::AudioSource>();
  if (!musicSource) musicSource = AddEffectSource(true);  // the scene gave it no music source
  musicSource->SetLoop(true);
  musicSource->SetRolloffMode(jw::AudioRolloffMode::Linear);

  sfxSources.clear();
  sfxSources.reserve(kEffectSources);
  for (int i = 0; i < kEffectSources; ++i) sfxSources.emplace_back(AddEffectSource(false));
}

void AudioController::Start() {
  // Writes the stored value back unchanged; the call is there to set the listener volume from it.
  SetAudioEnabled(SaveData::SoundEnabled());
  // The music source has started itself as the scene set it up; a player who switched the
  // music off never hears it begin.
  if (!SaveData::MusicEnabled() && musicSource) musicSource->Stop();
}

// Stays silent until told to play. The caller keeps the source, as the music fallback or in
// sfxSources.
jw::AudioSource* AudioController::AddEffectSource(bool loop) {
  jw::AudioSource* source = GetSceneObject()->AddComponent<jw::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetLoop(loop);
  source->SetRolloffMode(jw::AudioRolloffMode::Linear);
  return source;
}

// ---------------------------------------------------------------------------------------------
// The sound switch

void AudioController::SetAudioEnabled(bool _enabled) {
  SaveData::SetSoundEnabled(_enabled);
  jw::AudioListener::SetVolume(_enabled ? 1.0f : 0.0f);
}

void AudioController::SetMusicEnabled(bool _enabled) {
  SaveData::SetMusicEnabled(_enabled);
  AudioController* self = Instance();
  jw::AudioSource* music = self != nullptr ? self->musicSource.Get() : nullptr;
  if (music == nullptr) return;
  if (!_enabled) {
    // The setting is already stored by now, so it holds even without a controller.
    music->Stop();
  } else if (!music->IsPlaying()) {
    music->Play();
  }
}

// Leaves the saved switch untouched. Mutes are not counted: one false ends them however many trues
// came before.
void AudioController::TempPauseAudio(bool _pause) {
  if (_pause) {
    jw::AudioListener::SetVolume(0.0f);
  } else if (SaveData::SoundEnabled()) {
    jw::AudioListener::SetVolume(1.0f);
  }
}

// ---------------------------------------------------------------------------------------------
// Effects

void AudioController::PlayButtonClick() {
  if (AudioController* self = Instance()) self->PlayOneShot(self->buttonClick);
}

// Plays two one-shots, its own and the click, so oneShotPlayed is raised twice.
void AudioController::PlayMenuForward() {
  if (AudioController* self = Instance()) self->PlayOneShot(self->menuForward);
  PlayButtonClick();
}

void AudioController::PlayMenuBackward() {
  if (AudioController* self = Instance()) self->PlayOneShot(self->menuBack);
  PlayButtonClick();
}

void AudioController::PlayWaterRotate() {
  if (AudioController* self = Instance()) self->PlayOneShot(self->waterRotate);
}

void AudioController::PlayWaterStart() {
  if (AudioController* self = Instance()) self->PlayLoopingSfx(self->waterMid);
}

void AudioController::StopWater() {
  if (AudioController* self = Instance()) self->StopLoopingSfx(self->waterMid);
}

void AudioController::OnCashChanged() {
  if (AudioController* self = Instance()) self->PlayOneShot(self->cashRegister);
}

void AudioController::PlayPartComplete() {
  if (AudioController* self = Instance()) self->PlayOneShot(self->partComplete);
}

void AudioController::PlayCleanSpot() {
  if (AudioController* self = Instance()) self->PlayOneShot(self->cleanSpot);
}

void AudioController::PlayOneShot(const jw::AudioClipRef& clip) {
  if (sfxSources.empty()) return;
  if (jw::AudioSource* first = sfxSources.front().Get()) first->PlayOneShot(clip);
  oneShotPlayed.Invoke(clip);
}

// Tries the source holding the clip, then the first free one, then a new one: with all ten busy on
// other clips, an eleventh is added and kept.
void AudioController::PlayLoopingSfx(const jw::AudioClipRef& _clip) {
  if (_clip == nullptr || sfxSources.empty()) return;

  jw::AudioSource* chosen = nullptr;
  // The source already holding this clip is reused, so a second start restarts the same loop.
  for (const auto& h : sfxSources) {
    if (h && h->Clip() == _clip) {
      chosen = h.Get();
      break;
    }
  }
  if (chosen == nullptr) {
    for (const auto& h : sfxSources) {
      // A stopped source keeps its old clip, so not playing also counts as free.
      if (h && (h->Clip() == nullptr || !h->IsPlaying())) {
        chosen = h.Get();
        chosen->SetClip(_clip);
        break;
      }
    }
  }
  if (chosen == nullptr) {
    jw::AudioSource* added = AddEffectSource(true);
    added->SetClip(_clip);
    added->Play();
    sfxSources.emplace_back(added);
    return;
  }
  // Effect sources are created with looping off.
  chosen->SetLoop(true);
  chosen->Play();
}

void AudioController::StopLoopingSfx(const jw::AudioClipRef& _clipToStop) {
  if (_clipToStop == nullptr) return;
  for (const auto& h : sfxSources) {
    // Keeping the clip lets the next start find this source again, unless another loop has taken
    // it meanwhile.
    if (h && h->Clip() == _clipToStop) h->Stop();  // the clip stays on the source
  }
}
