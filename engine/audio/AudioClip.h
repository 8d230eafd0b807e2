// A sound held entirely in memory: interleaved float samples (mono or stereo) at the mixer's
// rate. Immutable once made, so one clip is shared by any number of sources and by the device
// thread without locking; hand it around as AudioClipRef.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace jw {

class AudioClip {
 public:
  // Every clip plays at this rate; the mixer never resamples.
  static constexpr int kSampleRate = 48000;

  // `channels` is 1 or 2 (anything else is treated as mono); a trailing partial frame is dropped.
  AudioClip(std::string clipName, int channels, std::vector<float> interleavedSamples);

  const std::string& Name() const { return name; }
  int Channels() const { return channelCount; }
  int Frames() const { return frameCount; }
  float Length() const { return static_cast<float>(frameCount) / kSampleRate; }
  const float* Data() const { return samples.data(); }
  // The sample of `channel` at `frame`; a mono clip answers the same for both channels.
  float Sample(int frame, int channel) const {
    return samples[static_cast<size_t>(frame) * channelCount + (channelCount == 2 ? channel : 0)];
  }

 private:
  std::string name;
  int channelCount = 1;
  int frameCount = 0;
  std::vector<float> samples;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace jw
