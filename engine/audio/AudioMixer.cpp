/*
 * Turns the channel table into blocks of stereo output. Render clears the block, works out each
 * channel's left and right gain, lets MixVoice add the main voice and the one-shots, then runs the
 * volume fade and the limiter over the sum. Channel calls edit the same table under the same
 * mutex, so a change lands between two blocks and is heard from the next one. They look the
 * channel up by id and do nothing when it is not in the table. The listener and master volumes
 * bypass the mutex: they are atomics that Render reads once per block.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jw {
namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Device thread

void AudioMixer::Render(float* interleaved, int frames) {
  if (interleaved == nullptr || frames <= 0) return;
  std::lock_guard<std::mutex> guard(mutex);
  float* out = interleaved;
  // The block must start at zero because MixVoice adds to what is there and never overwrites it.
  std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kChannels);

  for (Channel& c : channels) {
    float left = 0.0f;
    float right = 0.0f;
    // Fixed for the whole block and shared by the channel's one-shots, which multiply in their own
    // volumeScale.
    ChannelGains(c, left, right);
    if (c.playing && !MixVoice(c.main, c.loop, left, right, out, frames)) {
      c.playing = false;
      c.main.frame = 0;
    }
    auto ended = [&](Voice& v) { return !MixVoice(v, false, left * v.volumeScale, right * v.volumeScale, out, frames); };
    // remove_if tests each voice once, so none is mixed twice, and it keeps the survivors in
    // order, so the front of the list stays the oldest, as PlayOneShot expects.
    c.oneShots.erase(std::remove_if(c.oneShots.begin(), c.oneShots.end(), ended), c.oneShots.end());
  }

  // Listener volume last: muted sounds keep their place in time, as they would on a device.
  const float target = ListenerVolume() * MasterVolume();
  // The first block takes the volume as it stands, so a game that sets 0 before any sound is
  // rendered does not fade down from 1.
  if (!volumePrimed) {
    appliedVolume = rampTarget = target;
    rampDone = kVolumeRampFrames;
    volumePrimed = true;
  }
  // A new target restarts the fade from the volume reached so far, so the level never jumps. A
  // fade from 1 to 0 is at 0.5 after 120 frames; if the target returns to 1 there, the next 240
  // frames climb from 0.5.
  if (target != rampTarget) {
    rampFrom = appliedVolume;
    rampTarget = target;
    rampDone = 0;
  }
  for (int i = 0; i < frames; ++i) {
    if (rampDone < kVolumeRampFrames) {
      ++rampDone;
      appliedVolume = rampFrom + (rampTarget - rampFrom) * static_cast<float>(rampDone) / kVolumeRampFrames;
    }
    float& left = out[i * kChannels];
    float& right = out[i * kChannels + 1];
    left *= appliedVolume;
    right *= appliedVolume;
    // The limiter follows the louder side's peak: up at once, down over the release time. A
    // sample that is not finite moves nothing (one would otherwise mute the mix for good).
    // Under the knee the gain is 1 and the frame comes out as it is.
    const float peak = std::max(std::fabs(left), std::fabs(right));
    // The envelope lets go by a fixed factor per frame, down to about 37% after 4800 frames (0.1
    // s), unless a louder peak lifts it first. Both sides share the one gain, which keeps the
    // stereo balance while the limiter works.
    const float released = limiterEnvelope * limiterRelease;
    limiterEnvelope = peak > released && std::isfinite(peak) ? peak : released;
    const float gain = limiterEnvelope > kLimiterKnee ? LimitedPeak(limiterEnvelope) / limiterEnvelope : 1.0f;
    // The clamp catches the division's rounding and samples that are not finite.
    left = std::clamp(left * gain, -kLimiterCeiling, kLimiterCeiling);
    right = std::clamp(right * gain, -kLimiterCeiling, kLimiterCeiling);
  }
}

float AudioMixer::LimitedPeak(float peak) {
  if (!(peak > kLimiterKnee)) return peak;
  constexpr float kRoom = kLimiterCeiling - kLimiterKnee;
  // With the knee at 0.75 and the ceiling at 0.98 there is 0.23 of room: a peak of 1.0 comes out
  // near 0.933 and one of 1.5 near 0.979.
  return kLimiterKnee + kRoom * std::tanh((peak - kLimiterKnee) / kRoom);
}

void AudioMixer::Render(int16_t* interleaved, int frames) {
  if (interleaved == nullptr || frames <= 0) return;
  std::vector<float> block;
  {
    // Borrow the scratch buffer so the mix itself can take the lock.
    std::lock_guard<std::mutex> guard(mutex);
    // The float Render locks the same mutex, which is not recursive, so this lock has to end
    // before that call. The buffer is swapped back afterwards to keep its capacity for the next
    // block.
    block.swap(scratch);
  }
  const size_t count = static_cast<size_t>(frames) * kChannels;
  if (block.size() < count) block.resize(count);
  Render(block.data(), frames);
  // The limiter's ceiling of 0.98 becomes 32112 here, inside the int16 range.
  for (size_t i = 0; i < count; ++i) interleaved[i] = static_cast<int16_t>(std::lrint(block[i] * 32767.0f));
  std::lock_guard<std::mutex> guard(mutex);
  scratch.swap(block);
}

bool AudioMixer::MixVoice(Voice& v, bool loop, float left, float right, float* out, int frames) {
  const AudioClip* clip = v.clip.get();
  const int length = clip == nullptr ? 0 : clip->Frames();
  if (length == 0) return false;
  const bool stereo = clip->Channels() == 2;
  const float* data = clip->Data();
  // A position at or past the end, as a finished voice leaves behind, starts again from frame 0.
  int pos = v.frame < length ? v.frame : 0;
  int i = 0;
  while (i < frames) {
    // Mixes in runs that stop at the clip's end or the block's end, whichever comes first. A
    // looping 100-frame clip at frame 90 fills a 30-frame block with runs of 10 and 20 and is left
    // at frame 20; a clip shorter than the block just wraps more often.
    const int run = std::min(frames - i, length - pos);
    float* o = out + static_cast<size_t>(i) * kChannels;
    if (stereo) {
      const float* s = data + static_cast<size_t>(pos) * 2;
      for (int k = 0; k < run; ++k) {
        o[2 * k] += s[2 * k] * left;
        o[2 * k + 1] += s[2 * k + 1] * right;
      }
    } else {
      const float* s = data + pos;
      for (int k = 0; k < run; ++k) {
        o[2 * k] += s[k] * left;
        o[2 * k + 1] += s[k] * right;
      }
    }
    i += run;
    pos += run;
    if (pos >= length) {
      // Also reached when the clip ends exactly with the block, so the voice is reported as ended
      // in that block and not one later.
      if (!loop) {
        v.frame = length;
        return false;
      }
      pos = 0;  // the loop's last frame is followed by its first: no gap, no overlap
    }
  }
  v.frame = pos;
  return true;
}

void AudioMixer::ChannelGains(const Channel& c, float& left, float& right) const {
  const float volume = c.volume;
  const AudioSpatial& s = c.spatial;
  const float blend = Clamp01(s.spatialBlend);
  if (blend <= 0.0f) {
    left = right = volume;
    return;
  }
  const Vector3 toSource = s.position - listenerPosition;
  const float distance = toSource.Magnitude();
  const float gain = Attenuation(s.rolloffMode, distance, s.minDistance, s.maxDistance);
  // Balance, not a full panner: the far ear fades, the near one keeps full level.
  const float pan = distance > 1.0e-4f ? std::clamp(Vector3::Dot(toSource / distance, listenerRight), -1.0f, 1.0f) : 0.0f;
  // Straight ahead (pan 0) both sides get the full gain; at pan 0.5 the left gets half of it and
  // the right all of it. The blend then moves each side from the plain 2D level towards this one:
  // a left of 0 at blend 0.5 still plays at half the channel's volume.
  const float l3d = gain * std::min(1.0f, 1.0f - pan);
  const float r3d = gain * std::min(1.0f, 1.0f + pan);
  left = volume * (1.0f + (l3d - 1.0f) * blend);
  right = volume * (1.0f + (r3d - 1.0f) * blend);
}

float AudioMixer::Attenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
  // Forces 0 <= minDistance <= maxDistance, which the divisions below count on. When the two are
  // equal, Linear has already returned 0 before it could divide by their difference.
  minDistance = std::max(minDistance, 0.0f);
  maxDistance = std::max(maxDistance, minDistance);
  if (!(distance > minDistance)) return 1.0f;  // also NaN
  if (mode == AudioRolloffMode::Linear) {
    if (distance >= maxDistance) return 0.0f;
    // From 1 to 5 units, a source at 3 gets (5 - 3) / (5 - 1) = 0.5.
    return (maxDistance - distance) / (maxDistance - minDistance);
  }
  if (minDistance <= 0.0f) return 0.0f;
  // With minDistance 1 and maxDistance 500, a source 4 units away gets 0.25, and from 500 on the
  // gain stays at 0.002.
  return minDistance / std::min(distance, maxDistance);
}

// ---------------------------------------------------------------------------------------------
// Listener

void AudioMixer::SetListenerVolume(float volume) {
  if (!(volume > 0.0f)) volume = 0.0f;  // also NaN
  listenerVolume.store(std::min(volume, 1.0f), std::memory_order_relaxed);
}

void AudioMixer::SetMasterVolume(float volume) {
  if (!(volume > 0.0f)) volume = 0.0f;  // also NaN
  masterVolume.store(std::min(volume, 1.0f), std::memory_order_relaxed);
}

void AudioMixer::SetListenerPose(Vector3 position, Vector3 right) {
  std::lock_guard<std::mutex> guard(mutex);
  listenerPosition = position;
  const Vector3 r = right.Normalized();
  // A direction without a usable length falls back to the world's right, so the balance always has
  // an axis to measure against.
  listenerRight = r.SqrMagnitude() > 0.0f ? r : Vector3::Right();
}

// ---------------------------------------------------------------------------------------------
// Channels

AudioMixer::Channel* AudioMixer::Find(ChannelId id) {
  // Call with the mutex held, and drop the pointer before releasing it: opening or closing a
  // channel can move the table's elements.
  auto it = std::lower_bound(channels.begin(), channels.end(), id, [](const Channel& c, ChannelId v) { return c.id < v; });
  return it != channels.end() && it->id == id ? &*it : nullptr;
}

const AudioMixer::Channel* AudioMixer::Find(ChannelId id) const {
  return const_cast<AudioMixer*>(this)->Find(id);
}

AudioMixer::ChannelId AudioMixer::OpenChannel() {
  std::lock_guard<std::mutex> guard(mutex);
  Channel c;
  c.id = nextId++;
  channels.push_back(std::move(c));  // ids only grow, so the table stays sorted
  return channels.back().id;
}

void AudioMixer::CloseChannel(ChannelId id) {
  std::vector<Voice> released;  // clips freed outside the lock
  std::lock_guard<std::mutex> guard(mutex);
  auto it = std::lower_bound(channels.begin(), channels.end(), id, [](const Channel& c, ChannelId v) { return c.id < v; });
  if (it == channels.end() || it->id != id) return;
  released.swap(it->oneShots);
  channels.erase(it);
}

void AudioMixer::Play(ChannelId id, AudioClipRef clip, bool loop) {
  std::lock_guard<std::mutex> guard(mutex);
  Channel* c = Find(id);
  if (c == nullptr) return;
  c->loop = loop;
  c->main.frame = 0;
  // Has to come before the move below, which leaves `clip` null.
  c->playing = clip != nullptr && clip->Frames() > 0;
  c->main.clip = std::move(clip);
}

void AudioMixer::PlayOneShot(ChannelId id, AudioClipRef clip, float volumeScale) {
  if (clip == nullptr || clip->Frames() == 0) return;
  std::lock_guard<std::mutex> guard(mutex);
  Channel* c = Find(id);
  if (c == nullptr) return;
  // New voices go to the back, so the front one has been sounding longest.
  if (static_cast<int>(c->oneShots.size()) >= kMaxOneShotsPerChannel) c->oneShots.erase(c->oneShots.begin());
  c->oneShots.push_back(Voice{std::move(clip), 0, std::max(volumeScale, 0.0f)});
}

void AudioMixer::Stop(ChannelId id) {
  std::lock_guard<std::mutex> guard(mutex);
  if (Channel* c = Find(id)) {
    c->playing = false;
    c->main.frame = 0;
  }
}

void AudioMixer::StopAll(ChannelId id) {
  // Declared before the guard and so destroyed after it: the one-shots' clip references are
  // dropped once the mutex is free again.
  std::vector<Voice> released;
  std::lock_guard<std::mutex> guard(mutex);
  if (Channel* c = Find(id)) {
    c->playing = false;
    c->main.frame = 0;
    released.swap(c->oneShots);
  }
}

bool AudioMixer::IsPlaying(ChannelId id) const {
  std::lock_guard<std::mutex> guard(mutex);
  const Channel* c = Find(id);
  return c != nullptr && c->playing;
}

int AudioMixer::PlaybackFrame(ChannelId id) const {
  std::lock_guard<std::mutex> guard(mutex);
  const Channel* c = Find(id);
  return c != nullptr && c->playing ? c->main.frame : 0;
}

void AudioMixer::SetLoop(ChannelId id, bool loop) {
  std::lock_guard<std::mutex> guard(mutex);
  if (Channel* c = Find(id)) c->loop = loop;
}

void AudioMixer::SetVolume(ChannelId id, float volume) {
  std::lock_guard<std::mutex> guard(mutex);
  if (Channel* c = Find(id)) c->volume = Clamp01(volume);
}

void AudioMixer::SetSpatial(ChannelId id, const AudioSpatial& spatial) {
  std::lock_guard<std::mutex> guard(mutex);
  if (Channel* c = Find(id)) c->spatial = spatial;
}

int AudioMixer::VoiceCount() const {
  std::lock_guard<std::mutex> guard(mutex);
  int n = 0;
  for (const Channel& c : channels) n += (c.playing ? 1 : 0) + static_cast<int>(c.oneShots.size());
  return n;
}

int AudioMixer::ChannelCount() const {
  std::lock_guard<std::mutex> guard(mutex);
  return static_cast<int>(channels.size());
}

}  // namespace jw
