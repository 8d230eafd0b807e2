// Clips made by code, each at most once per bank: on first request, or ahead of time by a
// worker (Prepare) so that whoever asks at start-up finds them made. Every caller of Get(i)
// gets the same clip; one asked for while another thread makes it waits for that thread.
//
// The worker writes only into the bank, and the destructor stops it after the clip it is
// making and waits for it, so a bank may be destroyed at any moment, a process's exit
// included. A process-wide bank is a function-local static, made before its worker starts and
// so destroyed (and the worker stopped) before anything made earlier; recipes must use no
// other object that a static destructor frees.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace jw {

class ClipBank {
 public:
  using Recipe = std::function<AudioClipRef()>;

  explicit ClipBank(std::vector<Recipe> recipes);
  ~ClipBank();
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  size_t Size() const { return recipes.size(); }
  // Recipe `index`'s clip, made now by the calling thread unless made already; none for an
  // index out of range. Any thread.
  AudioClipRef Get(size_t index);
  // Starts making every clip in recipe order on a worker thread (once; later calls do
  // nothing). Where there are no threads the clips are made before it returns.
  void Prepare();

 private:
  struct Slot {
    std::mutex lock;  // held while the clip is made
    AudioClipRef clip;
  };

  const std::vector<Recipe> recipes;
  std::unique_ptr<Slot[]> slots;
  std::atomic<bool> stopping{false};
  std::mutex workerLock;
  std::future<void> worker;
};

}  // namespace jw
