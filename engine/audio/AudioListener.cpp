/*
 * Relays volume to the current engine's mixer and hands it the transform's position and right
 * axis, once on enabling so the pose is current at once, then again in every LateUpdate.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace jw {

float AudioListener::Volume() { return Engine::Get().Service<AudioMixer>().ListenerVolume(); }

void AudioListener::SetVolume(float volume) { Engine::Get().Service<AudioMixer>().SetListenerVolume(volume); }

void AudioListener::OnEnable() { PushPose(); }

void AudioListener::LateUpdate() { PushPose(); }

void AudioListener::PushPose() {
  const Transform& t = GetTransform();
  Engine::Get().Service<AudioMixer>().SetListenerPose(t.Position(), t.Right());
}

}  // namespace jw
