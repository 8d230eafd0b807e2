// The sound device of headless runs: pulls the mixer's output into a buffer that tests (and the
// autoplay) can read, as a real device would, but on the calling thread. Either render by hand,
// or FollowFrames() to render each engine frame's real elapsed time at the end of the frame's
// render phase, so sounds start, loop and end in step with the frame loop.
// The buffer keeps at most `maxSecondsKept` of the newest output.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace jw {

class Engine;

class HeadlessAudioDevice {
 public:
  explicit HeadlessAudioDevice(AudioMixer& mixer, double maxSecondsKept = 10.0);

  // Pulls `frames` stereo frames from the mixer.
  void Render(int frames);
  // Pulls `seconds` of output; fractions of a frame carry over to the next call.
  void RenderSeconds(double seconds);
  // From now on every frame of `engine` renders its unscaled delta. Safe to outlive or be
  // outlived by the engine.
  void FollowFrames(Engine& engine);

  // Interleaved stereo, oldest first.
  const std::vector<float>& Samples() const { return state->samples; }
  int Frames() const { return static_cast<int>(state->samples.size() / AudioMixer::kChannels); }
  void Clear() { state->samples.clear(); }
  // Largest absolute sample of the buffer (0 for silence or an empty buffer).
  float Peak() const;
  // Frames rendered since creation, including those dropped from the buffer.
  long long FramesRendered() const { return state->framesRendered; }

 private:
  struct State {
    AudioMixer* mixer = nullptr;
    std::vector<float> samples;
    std::vector<float> block;
    size_t maxSamples = 0;
    double carry = 0.0;
    long long framesRendered = 0;
    void Render(int frames);
    void RenderSeconds(double seconds);
  };
  std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace jw
