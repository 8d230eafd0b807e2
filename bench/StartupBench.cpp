// Start-up and memory of the windowed game, each against a bare GL process in the same run
// (run under xvfb-run; Mesa's software renderer here). The anchor is this program itself
// started with --anchor: SDL video, a 1280 x 720 OpenGL 3.3 window, one cleared frame
// presented. The game runs with --stats, which prints "first_frame" once its first frame is
// presented. Times are from fork to that line; peak memory is the child's maximum resident
// set (the anchor's, and the game's over 120 frames of spraying the car, which uploads masks).
// Pin with taskset to measure on one core. The game binary is found next to this program's
// build folder (../app/jetwash) or through JETWASH_BINARY.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Self() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

std::string GameBinary() {
  if (const char* env = std::getenv("JETWASH_BINARY")) return env;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "app" / "jetwash").string();
}

struct Run {
  double firstFrameSeconds = -1.0;  // -1: the line never came
  double peakMegabytes = 0.0;
  int status = -1;
};

// Starts `args`, times fork to the "first_frame" line on its stdout, waits for it to end.
Run Launch(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  Run run;
  std::string seen;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    seen.append(buffer, static_cast<size_t>(n));
    if (run.firstFrameSeconds < 0 && seen.find("first_frame") != std::string::npos) {
      run.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  close(out[0]);
  rusage usage{};
  int status = 0;
  wait4(pid, &status, 0, &usage);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return run;
}

std::string FreshFolder() {
  char pattern[] = "/tmp/jetwash-startup-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr ? made : "/tmp";
}

std::vector<std::string> GameArgs(int frames, bool spray, const std::string& dataFolder = FreshFolder()) {
  std::vector<std::string> args{GameBinary(), "--frames", std::to_string(frames), "--stats", "--data-dir", dataFolder};
  if (spray) {
    for (const char* a : {"--sandbox-spray-at", "5", "--sandbox-spray-frames", "110", "--sandbox-sweep", "--fixed-step"}) {
      args.emplace_back(a);
    }
  }
  return args;
}

// Start-up to the first frame: the anchor and the game alternately, `state.range(0)` pairs per
// iteration; medians reported. The game's runs share one data folder, as a player's starts do:
// the first (reported apart) fills its cache, the others start from it.
void BM_StartupToFirstFrame(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  std::vector<double> anchor, game;
  double anchorPeak = 0.0, gamePeak = 0.0;
  const std::string data = FreshFolder();
  const Run first = Launch(GameArgs(1, false, data));
  state.counters["game_first_start_s"] = first.firstFrameSeconds;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      const Run a = Launch({Self(), "--anchor"});
      const Run g = Launch(GameArgs(1, false, data));
      if (a.firstFrameSeconds < 0 || g.firstFrameSeconds < 0) {
        state.SkipWithError("a child never showed its first frame");
        return;
      }
      anchor.push_back(a.firstFrameSeconds);
      game.push_back(g.firstFrameSeconds);
      anchorPeak = a.peakMegabytes;
      gamePeak = g.peakMegabytes;
    }
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["anchor_s"] = median(anchor);
  state.counters["game_s"] = median(game);
  state.counters["ratio"] = median(game) / median(anchor);
  state.counters["anchor_peak_MB"] = anchorPeak;
  state.counters["game_peak_MB_first_frame"] = gamePeak;
}
BENCHMARK(BM_StartupToFirstFrame)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

// Peak memory of the windowed game playing the car (spraying, so masks are painted and
// uploaded), against the anchor's.
void BM_PeakMemoryWhileSpraying(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  double peak = 0.0, anchorPeak = 0.0;
  for (auto _ : state) {
    const Run g = Launch(GameArgs(120, true));
    const Run a = Launch({Self(), "--anchor"});
    if (g.status != 0) {
      state.SkipWithError("the game failed");
      return;
    }
    peak = g.peakMegabytes;
    anchorPeak = a.peakMegabytes;
  }
  state.counters["game_peak_MB"] = peak;
  state.counters["anchor_peak_MB"] = anchorPeak;
  state.counters["over_anchor_MB"] = peak - anchorPeak;
}
BENCHMARK(BM_PeakMemoryWhileSpraying)->Iterations(1)->Unit(benchmark::kMillisecond);

// The anchor process: the least a windowed GL program does before its first frame.
int Anchor() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_OPENGL);
  if (window == nullptr) return 3;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return 4;
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  std::printf("first_frame\n");
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--anchor") == 0) return Anchor();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
