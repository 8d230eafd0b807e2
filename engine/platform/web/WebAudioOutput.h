// The sound device on the web: the browser's Web Audio through emscripten's OpenAL, fed from a
// render call (the engine's mixer) on the main thread. Browsers start sound only inside a user
// gesture, so Start() belongs in the first touch, click or key handler; until then (or when the
// browser has no audio) the game runs silent. Pump() once per frame keeps a short queue filled.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace jw {

class WebAudioOutput {
 public:
  using RenderFn = std::function<void(int16_t* interleavedStereo, int frames)>;

  explicit WebAudioOutput(RenderFn render) : renderFn(std::move(render)) {}
  ~WebAudioOutput();
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  bool Start();  // false: no audio here (silent)
  void Pump();
  bool Running() const { return source != 0; }
  // The page hidden: the browser's audio stops (no stale queue plays on); Resume() goes on.
  void Suspend();
  void Resume();
  bool Suspended() const { return suspended; }
  int SampleRate() const { return kRate; }

  static constexpr int kRate = 48000;
  static constexpr int kFramesPerBuffer = 1024;  // ~21 ms
  static constexpr int kBuffers = 4;             // queue of ~85 ms: rides out a slow frame

 private:
  void Fill(unsigned buffer);

  RenderFn renderFn;
  void* device = nullptr;   // ALCdevice
  void* context = nullptr;  // ALCcontext
  unsigned source = 0;
  unsigned buffers[kBuffers] = {};
  std::vector<int16_t> scratch;
  bool suspended = false;
};

}  // namespace jw
