// The engine's software mixer: one channel per AudioSource, each with a main voice (Play/Stop,
// optionally looping) and any number of overlapping one-shot voices; a global listener volume
// and listener pose for 3D roll-off and balance. One per engine:
// `jw::Engine::Get().Service<jw::AudioMixer>()`.
//
// Output: interleaved stereo at 48 kHz, float or int16, never clipped: a soft limiter on the
// master bus (after the volumes) leaves every frame whose peak stays under kLimiterKnee exactly
// as mixed and bends louder ones smoothly towards kLimiterCeiling, below full scale. Its gain
// follows the louder side's peak, dropping at once (no look-ahead, so no added latency) and
// recovering over kLimiterReleaseSeconds, so many sounds starting together duck briefly
// instead of clipping, and a mix under the knee is untouched. A device backend pulls it with
// Render() from its own thread (the SDL callback: open the device as AUDIO_F32SYS, 48000 Hz,
// 2 channels and call Render(reinterpret_cast<float*>(stream), len / 8)). Close the device
// before the engine is destroyed: the mixer dies with the engine.
//
// Threads: every channel and listener-pose call comes from the main thread; Render() may run on
// any one other thread at the same time. A single mutex guards the channel table. Render holds it
// while it mixes one block (a few microseconds per voice for a 10 ms block); main-thread calls
// hold it for a few instructions, so neither side waits long. The listener volume is an atomic
// and may be set from any thread. Render never allocates except when an int16 block is larger
// than any before it.
//
// Time only passes for a voice while someone renders: with no device and no headless device
// attached, sounds never finish.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

namespace jw {

enum class AudioRolloffMode {
  Logarithmic,  // minDistance / distance, held from maxDistance on
  Linear,       // full volume up to minDistance, silent from maxDistance on
};

// Where a channel sits and how it fades with distance. spatialBlend 0 is a plain 2D sound.
struct AudioSpatial {
  Vector3 position{};
  float spatialBlend = 0.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;
  static constexpr int kChannels = 2;
  // A source that fires one-shots faster than they end drops its oldest.
  static constexpr int kMaxOneShotsPerChannel = 32;
  // A listener volume change fades over this many frames (5 ms) instead of clicking.
  static constexpr int kVolumeRampFrames = 240;
  // The master bus's limiter (see the banner).
  static constexpr float kLimiterKnee = 0.75f;
  static constexpr float kLimiterCeiling = 0.98f;
  static constexpr float kLimiterReleaseSeconds = 0.1f;

  using ChannelId = uint32_t;

  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Device thread. Writes `frames` interleaved stereo frames (2 * frames values).
  void Render(float* interleaved, int frames);
  void Render(int16_t* interleaved, int frames);

  // Global volume after the mix, clamped to [0, 1]. Any thread.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listenerVolume.load(std::memory_order_relaxed); }
  // The player's own volume, applied on top of the listener volume (which the game uses as
  // its on/off switch and advert mute), clamped to [0, 1]. Any thread.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume.load(std::memory_order_relaxed); }
  // The ear: position and its right-hand direction (for balance).
  void SetListenerPose(Vector3 position, Vector3 right);

  // Channels, main thread.
  ChannelId OpenChannel();
  void CloseChannel(ChannelId id);
  // (Re)starts the main voice from the beginning. A null or empty clip stops it instead.
  void Play(ChannelId id, AudioClipRef clip, bool loop);
  // An extra voice that plays `clip` once, over whatever else the channel plays.
  void PlayOneShot(ChannelId id, AudioClipRef clip, float volumeScale);
  // Stops the main voice; one-shots already sounding play out.
  void Stop(ChannelId id);
  // Stops the main voice and every one-shot.
  void StopAll(ChannelId id);
  bool IsPlaying(ChannelId id) const;       // the main voice
  int PlaybackFrame(ChannelId id) const;    // of the main voice, 0 when stopped
  void SetLoop(ChannelId id, bool loop);
  void SetVolume(ChannelId id, float volume);
  void SetSpatial(ChannelId id, const AudioSpatial& spatial);

  // Voices sounding right now, over every channel (tests, overlays).
  int VoiceCount() const;
  int ChannelCount() const;

  // Distance gain in [0, 1].
  static float Attenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);
  // What the limiter makes of a steady peak: itself up to the knee, then a smooth curve (slope 1
  // at the knee) that never reaches the ceiling.
  static float LimitedPeak(float peak);

 private:
  struct Voice {
    AudioClipRef clip;
    int frame = 0;
    float volumeScale = 1.0f;
  };
  struct Channel {
    ChannelId id = 0;
    Voice main;
    bool playing = false;
    bool loop = false;
    float volume = 1.0f;
    AudioSpatial spatial;
    std::vector<Voice> oneShots;
  };

  Channel* Find(ChannelId id);
  const Channel* Find(ChannelId id) const;
  void ChannelGains(const Channel& c, float& left, float& right) const;
  // Adds `frames` of the voice into `out`; false once a non-looping voice has ended.
  static bool MixVoice(Voice& v, bool loop, float left, float right, float* out, int frames);

  mutable std::mutex mutex;
  std::vector<Channel> channels;  // sorted by id
  ChannelId nextId = 1;
  Vector3 listenerPosition{};
  Vector3 listenerRight{1.0f, 0.0f, 0.0f};
  std::atomic<float> listenerVolume{1.0f};
  std::atomic<float> masterVolume{1.0f};
  // The volume fade, advanced only by Render (under the mutex).
  float appliedVolume = 1.0f;
  float rampFrom = 1.0f;
  float rampTarget = 1.0f;
  int rampDone = kVolumeRampFrames;
  bool volumePrimed = false;
  // The limiter's peak follower and its fall per frame, advanced only by Render.
  float limiterEnvelope = 0.0f;
  const float limiterRelease = std::exp(-1.0f / (kLimiterReleaseSeconds * kSampleRate));
  std::vector<float> scratch;     // int16 rendering, under the mutex
};

}  // namespace jw
