/*
 * Spawns the game binary as a child with its stdout and stderr on two pipes and gathers both until
 * the child ends or a deadline passes. The constructor starts the process, and KillAfterLine does
 * the waiting, killing and reaping that KillAfter and RunGame rely on. They share pid, where a
 * positive value means a child not yet reaped, and the pipes' read ends, which stay open until the
 * destructor.
 */
#include "tests/app/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace jw::test {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b", and empty text gives no
  // lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Appends what is readable now; false once the pipe is closed.
bool Drain(int fd, std::string& into) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) return false;
    // EAGAIN means empty for now, so the pipe still counts as open; other errors except EINTR
    // count as closed.
    return errno == EAGAIN || errno == EINTR;
  }
}

// A game given an existing data folder with no cache yet starts as a returning player's would:
// with the content's reach answers and pictures the suite's first game run made (ctest names
// that folder). Without it every start in a fresh folder ray casts all levels again.
void SeedCache(const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  const char* seed = std::getenv("JETWASH_TEST_CACHE");
  if (seed == nullptr) return;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--data-dir") continue;
    std::error_code ec;
    const fs::path data(args[i + 1]);
    // An existing cache is never overwritten, and a data folder that does not exist yet is left
    // alone.
    if (!fs::is_directory(data, ec) || fs::exists(data / "cache", ec)) return;
    fs::copy(seed, data / "cache", fs::copy_options::recursive, ec);
    return;
  }
}

}  // namespace

std::vector<std::string> GameRun::OutLines() const { return SplitLines(out); }
std::vector<std::string> GameRun::ErrLines() const { return SplitLines(err); }

GameProcess::GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  int outPipe[2];
  int errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return;
  SeedCache(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

  std::vector<std::string> argStore{JETWASH_BINARY};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers go into argStore's strings, so it must be complete first: growing it later could
  // move them.
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) envStore.emplace_back(*e);
  envStore.insert(envStore.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A failed spawn leaves pid unspecified; -1 makes KillAfterLine report the failure and the
  // destructor skip the kill.
  if (posix_spawn(&pid, JETWASH_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // The parent's own write ends are closed by now; otherwise read would never return 0 after the
  // child ends.
  outFd = outPipe[0];
  errFd = errPipe[0];
  ::fcntl(outFd, F_SETFL, O_NONBLOCK);
  ::fcntl(errFd, F_SETFL, O_NONBLOCK);
}

GameProcess::~GameProcess() {
  // The check matters: kill with pid -1 would signal every process this user may signal.
  if (pid > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  if (outFd >= 0) ::close(outFd);
  if (errFd >= 0) ::close(errFd);
}

// An empty marker counts as already seen, so only the limit applies.
GameRun GameProcess::KillAfter(std::chrono::milliseconds limit) { return KillAfterLine({}, {}, limit); }

GameRun GameProcess::KillAfterLine(const std::string& marker, std::chrono::milliseconds afterMarker,
                                   std::chrono::milliseconds limit, std::chrono::milliseconds* markerAfter) {
  GameRun run;
  if (pid <= 0) {
    run.err = "could not start " JETWASH_BINARY;
    return run;
  }
  const auto start = std::chrono::steady_clock::now();
  auto deadline = start + limit;
  bool seen = marker.empty();
  if (markerAfter != nullptr) *markerAfter = limit;
  bool outOpen = true;
  bool errOpen = true;
  while (outOpen || errOpen) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // poll ignores an entry whose descriptor is -1, so a closed pipe cannot wake it again and
    // again.
    pollfd fds[2] = {{outOpen ? outFd : -1, POLLIN, 0}, {errOpen ? errFd : -1, POLLIN, 0}};
    ::poll(fds, 2, static_cast<int>(left.count()));
    if (outOpen) outOpen = Drain(outFd, run.out);
    if (errOpen) errOpen = Drain(errFd, run.err);
    // The marker counts only at the start of a line, and the line need not be complete yet.
    if (!seen && (run.out.rfind(marker, 0) == 0 || run.out.find("\n" + marker) != std::string::npos)) {
      seen = true;
      const auto now = std::chrono::steady_clock::now();
      if (markerAfter != nullptr) *markerAfter = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
      // The marker can only shorten the wait: with a limit of 60 s, a marker at 2 s and 300 ms
      // after it, the deadline becomes 2.3 s.
      deadline = std::min(deadline, now + afterMarker);
    }
  }
  int status = 0;
  if (outOpen || errOpen) ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  // Once reaped, the number may be reused by another process, so the destructor must not signal
  // it.
  pid = -1;
  // Whatever was written before the end is still in the pipes.
  Drain(outFd, run.out);
  Drain(errFd, run.err);
  if (WIFEXITED(status)) {
    run.exited = true;
    run.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.signal = WTERMSIG(status);
  }
  return run;
}

GameRun RunGame(const std::vector<std::string>& args, std::chrono::milliseconds limit,
                const std::vector<std::string>& environment) {
  GameProcess game(args, environment);
  return game.KillAfter(limit);
}

}  // namespace jw::test
