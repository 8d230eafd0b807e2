/*
 * Keeps a component's sound settings and mirrors each change into its own mixer channel, which
 * does the actual playing. Setters clamp the value, store it and pass it on; playback state is not
 * kept here but asked of the mixer. Position is sent just before a sound starts and then every
 * LateUpdate while the source is at least partly 3D.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace jw {

// The mixer reference is declared before the channel, so it is bound by the time OpenChannel is
// called on it.
AudioSource::AudioSource() : mixer(Engine::Get().Service<AudioMixer>()), channel(mixer.OpenChannel()) {}

AudioSource::~AudioSource() { mixer.CloseChannel(channel); }

void AudioSource::SetClip(AudioClipRef value) {
  // Setting the same clip again leaves it playing undisturbed.
  if (value == clip) return;
  clip = std::move(value);
  mixer.Stop(channel);
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  mixer.SetLoop(channel, value);
}

void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  mixer.SetVolume(channel, volume);
}

void AudioSource::SetSpatialBlend(float value) {
  spatial.spatialBlend = std::clamp(value, 0.0f, 1.0f);
  PushSpatial();
}

void AudioSource::SetRolloffMode(AudioRolloffMode value) {
  spatial.rolloffMode = value;
  PushSpatial();
}

void AudioSource::SetMinDistance(float value) {
  spatial.minDistance = std::max(value, 0.0f);
  // Raising the minimum drags the maximum along: with a maximum of 500, a minimum of 600 makes
  // both 600.
  spatial.maxDistance = std::max(spatial.maxDistance, spatial.minDistance);
  PushSpatial();
}

void AudioSource::SetMaxDistance(float value) {
  spatial.maxDistance = std::max(value, spatial.minDistance);
  PushSpatial();
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled() || clip == nullptr) return;
  // Sent before the voice starts, so its first block is already heard from the current position.
  PushSpatial();
  mixer.Play(channel, clip, loop);
}

void AudioSource::PlayOneShot(AudioClipRef oneShotClip, float volumeScale) {
  if (!IsActiveAndEnabled() || oneShotClip == nullptr) return;
  PushSpatial();
  mixer.PlayOneShot(channel, std::move(oneShotClip), volumeScale);
}

void AudioSource::Stop() { mixer.Stop(channel); }

bool AudioSource::IsPlaying() const { return mixer.IsPlaying(channel); }

float AudioSource::Time() const { return static_cast<float>(mixer.PlaybackFrame(channel)) / AudioClip::kSampleRate; }

void AudioSource::Start() {
  // A clip that was started before Start ran is not restarted.
  if (playOnAwake && clip != nullptr && !IsPlaying()) Play();
}

void AudioSource::OnDisable() { mixer.StopAll(channel); }

void AudioSource::LateUpdate() {
  // 2D sources ignore their position; only moving 3D ones need telling each frame.
  if (spatial.spatialBlend > 0.0f) PushSpatial();
}

void AudioSource::PushSpatial() {
  spatial.position = GetSceneObject() != nullptr ? GetTransform().Position() : Vector3{};
  mixer.SetSpatial(channel, spatial);
}

}  // namespace jw
