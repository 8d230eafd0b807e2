// A sound emitter on a scene object: one clip played with Play/Stop (optionally looping) plus
// any number of one-shots that overlap it. Each source owns one channel of the engine's
// AudioMixer from creation to destruction; disabling the source or its object silences it.
// With spatialBlend above 0 the source is heard from its transform's position, fading with its
// distance to the AudioListener by the roll-off mode between minDistance and maxDistance.
// Main thread only.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace jw {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClipRef& Clip() const { return clip; }
  // A different clip stops what the source is playing (one-shots play out).
  void SetClip(AudioClipRef value);
  bool Loop() const { return loop; }
  void SetLoop(bool value);
  float Volume() const { return volume; }
  void SetVolume(float value);  // clamped to [0, 1]
  // Plays the clip at Start, before the first frame of the source.
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }

  float SpatialBlend() const { return spatial.spatialBlend; }
  void SetSpatialBlend(float value);  // 0 = 2D, 1 = fully 3D
  AudioRolloffMode RolloffMode() const { return spatial.rolloffMode; }
  void SetRolloffMode(AudioRolloffMode value);
  float MinDistance() const { return spatial.minDistance; }
  void SetMinDistance(float value);
  float MaxDistance() const { return spatial.maxDistance; }
  void SetMaxDistance(float value);

  // Starts the clip from the beginning (restarts it when already playing). Ignored while the
  // source is disabled or its object inactive, and when no clip is set.
  void Play();
  // Plays `oneShotClip` once on top of anything else; Stop() does not cut it. No clip, no sound.
  void PlayOneShot(AudioClipRef oneShotClip, float volumeScale = 1.0f);
  void Stop();
  // The clip (not a one-shot) is sounding.
  bool IsPlaying() const;
  // Seconds into the clip, 0 when stopped.
  float Time() const;

 protected:
  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void PushSpatial();

  AudioMixer& mixer;  // an engine service: outlives every component
  AudioMixer::ChannelId channel = 0;
  AudioClipRef clip;
  bool loop = false;
  float volume = 1.0f;
  bool playOnAwake = true;
  AudioSpatial spatial;
};

}  // namespace jw
