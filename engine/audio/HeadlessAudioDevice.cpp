/*
 * Pulls blocks from the mixer on the calling thread and appends them to a bounded sample history.
 * Time given in seconds is turned into whole frames before rendering. The working state is shared,
 * so that a frame hook can detect that the device is gone.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace jw {

HeadlessAudioDevice::HeadlessAudioDevice(AudioMixer& mixer, double maxSecondsKept) {
  state->mixer = &mixer;
  const double seconds = maxSecondsKept > 0.0 ? maxSecondsKept : 0.0;
  // Truncated to whole frames before multiplying, so trimming never splits a left/right pair. Ten
  // seconds give 960000 samples.
  state->maxSamples = static_cast<size_t>(seconds * AudioMixer::kSampleRate) * AudioMixer::kChannels;
}

void HeadlessAudioDevice::Render(int frames) { state->Render(frames); }

void HeadlessAudioDevice::RenderSeconds(double seconds) { state->RenderSeconds(seconds); }

void HeadlessAudioDevice::FollowFrames(Engine& engine) {
  // The hook holds only a weak reference, so it does nothing once the device has been destroyed.
  std::weak_ptr<State> weak = state;
  engine.AddFrameHook(FramePhase::Render, [weak, &engine] {
    if (auto s = weak.lock()) s->RenderSeconds(engine.Clock().unscaledDeltaTime);
  });
}

float HeadlessAudioDevice::Peak() const {
  float peak = 0.0f;
  for (float s : state->samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

void HeadlessAudioDevice::State::Render(int frames) {
  if (frames <= 0) return;
  const size_t count = static_cast<size_t>(frames) * AudioMixer::kChannels;
  block.resize(count);
  mixer->Render(block.data(), frames);
  framesRendered += frames;
  samples.insert(samples.end(), block.begin(), block.end());
  if (samples.size() > maxSamples) samples.erase(samples.begin(), samples.end() - static_cast<std::ptrdiff_t>(maxSamples));
}

void HeadlessAudioDevice::State::RenderSeconds(double seconds) {
  if (!(seconds > 0.0)) return;
  const double exact = seconds * AudioMixer::kSampleRate + carry;
  const double whole = std::floor(exact);
  // At 484.8 frames, 484 are rendered and 0.8 is kept; the same request again makes 485.6 and
  // renders 485, so rounding does not build up into drift.
  carry = exact - whole;
  Render(static_cast<int>(whole));
}

}  // namespace jw
