// Work on a thread of its own where threads exist, in place where they do not (the web build).
// Plain std::async(std::launch::async) in a build without threads never returns: emscripten's
// libc++ fails to start the thread, and while that error unwinds, the shared state's release
// waits for the work that never began; its condition variable returns at once there, so the
// page spins for ever before its first frame. Where threads exist but one cannot start,
// std::async throws std::system_error (libstdc++) and the work runs in place too.
#pragma once

#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace jw {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// The result of `work`, ready when it is done; what it throws arrives through get(). Like
// std::async's, the future waits for the work when it is destroyed. Without threads the work
// has run when this returns.
template <class F>
std::future<std::invoke_result_t<F&>> RunInBackground(F work, bool threads = kThreadsAvailable) {
  if (threads) {
    try {
      return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
      // No thread to be had: in place below.
    }
  }
  auto result = std::async(std::launch::deferred, std::move(work));
  result.wait();
  return result;
}

}  // namespace jw
