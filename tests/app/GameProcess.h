// The game binary as a child process: its stdout and stderr collected, a deadline after which
// it is killed (SIGKILL), and its exit status. Used by the tests that start the real game.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace jw::test {

struct GameRun {
  bool exited = false;  // ended by itself (else it was killed)
  int exitCode = -1;    // when exited
  int signal = 0;       // when killed or crashed
  std::string out;
  std::string err;
  std::vector<std::string> OutLines() const;
  std::vector<std::string> ErrLines() const;
};

class GameProcess {
 public:
  // Starts JETWASH_BINARY with `args` (no shell) and `environment` added to the current one.
  GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Collects output until the game ends or `limit` has passed; then kills it if it still runs.
  GameRun KillAfter(std::chrono::milliseconds limit);
  // Waits up to `limit` for the game to end by itself; a game still running then is killed
  // (the result says so: exited is false).
  GameRun Wait(std::chrono::milliseconds limit) { return KillAfter(limit); }

 private:
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
};

// Runs the game to its end (at most `limit`).
GameRun RunGame(const std::vector<std::string>& args, std::chrono::milliseconds limit = std::chrono::seconds(60),
                const std::vector<std::string>& environment = {});

}  // namespace jw::test
