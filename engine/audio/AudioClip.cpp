/*
 * Settles the channel count, then trims samples to whole frames.
 */
#include "engine/audio/AudioClip.h"

namespace jw {

AudioClip::AudioClip(std::string clipName, int channels, std::vector<float> interleavedSamples)
    : name(std::move(clipName)), channelCount(channels == 2 ? 2 : 1), samples(std::move(interleavedSamples)) {
  // Five stereo samples give 2 frames, so the resize keeps four.
  frameCount = static_cast<int>(samples.size() / static_cast<size_t>(channelCount));
  samples.resize(static_cast<size_t>(frameCount) * channelCount);
}

}  // namespace jw
