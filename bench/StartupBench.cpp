// Start-up, idle cost and memory of the windowed game, each against a bare GL process in the
// same run (run under xvfb-run; Mesa's software renderer here). The anchor is this program
// itself started with --anchor: SDL video, a 1280 x 720 OpenGL 3.3 window, one cleared frame
// presented; with --anchor-idle it then stays open with vsync, drawing only when the window
// system asks (an exposure), until it is told to quit; with --anchor-samples N it also clears a
// multisampled colour and depth target of N samples at the window's size, as the game's 3D view
// has (the memory reference at the same multisampling). The game runs with --stats, which prints "first_frame" once its first frame is
// presented and "menu_interactive" on the first frame the main menu is shown and takes taps.
// Times are from fork to those lines; peak memory is the child's maximum resident set (the
// anchor's, and the game's over 120 frames of spraying the car, which uploads masks).
// The start-up budget is a returning player's: the data folder is prepared once by a first run
// that answers the consent form and buys the starter tools, so later starts go from the
// preloader straight to the main menu. Arg(1) pins every child to one core.
// The game binary is found next to this program's build folder (../app/jetwash) or through
// JETWASH_BINARY.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scenes/Showroom.h"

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
  double menuSeconds = -1.0;
  double peakMegabytes = 0.0;
  double idleCpuShare = -1.0;  // of one core, over the idle wait; -1: not measured
  int status = -1;
};

// User and system CPU seconds of a process so far (every thread), from /proc.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the name may hold spaces
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double user = 0.0, system = 0.0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) user = std::stod(field);
    if (i == 15) {
      system = std::stod(field);
      break;
    }
  }
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// What Launch does once the child printed a line.
struct Stop {
  std::string line;            // the line waited for ("" : none; the child ends by itself)
  double idleSeconds = 0.0;    // > 0: the child's CPU time over this long after the line
  double settleSeconds = 0.5;  // and after this long for what follows the line's frame
};

// Starts `args`, times fork to the "first_frame" (and "menu_interactive") line on its stdout; at
// `stop.line` measures its idle CPU if asked and tells it to quit (SIGTERM, a window's close);
// waits for it to end.
Run Launch(const std::vector<std::string>& args, bool oneCore = false, const Stop& stop = {}) {
  int out[2];
  if (pipe(out) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (oneCore) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &one);
      sched_setaffinity(0, sizeof one, &one);
    }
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
  std::string waitFor = stop.line;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    seen.append(buffer, static_cast<size_t>(n));
    if (run.firstFrameSeconds < 0 && seen.find("first_frame") != std::string::npos) {
      run.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (run.menuSeconds < 0 && seen.find("menu_interactive") != std::string::npos) {
      run.menuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!waitFor.empty() && seen.find(waitFor) != std::string::npos) {
      if (stop.idleSeconds > 0.0) {
        // A moment for what follows the line's frame (the menu's last settling), then the wait.
        std::this_thread::sleep_for(std::chrono::duration<double>(stop.settleSeconds));
        const double before = CpuSeconds(pid);
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(stop.idleSeconds));
        const double after = CpuSeconds(pid);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        if (before >= 0.0 && after >= before) run.idleCpuShare = (after - before) / wall;
      }
      kill(pid, SIGTERM);
      waitFor.clear();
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
    // The sandbox: the options spray in its level (the main scene would stay in the menus).
    for (const char* a : {"--scene", "sandbox", "--sandbox-spray-at", "5", "--sandbox-spray-frames", "110", "--sandbox-sweep",
                          "--fixed-step"}) {
      args.emplace_back(a);
    }
  }
  return args;
}

// A returning player's data folder: consent answered, starter gun and nozzle bought, level 0
// started (the script of the first-run window test). Empty when the run failed.
std::string ReturningPlayerFolder() {
  const std::string data = FreshFolder();
  std::vector<std::string> args{GameBinary(), "--data-dir", data, "--window", "640x360", "--frames", "620"};
  for (const char* tap : {"420:ConsentAccept", "500:BuyButton", "530:NextButton", "560:BuyButton", "590:PlayButton"}) {
    args.emplace_back("--tap");
    args.emplace_back(tap);
  }
  return Launch(args).status == 0 ? data : std::string();
}

// Start-up to the main menu: the anchor and the game alternately, `state.range(1)` pairs per
// iteration, all children on one core when `state.range(0)` is 1; medians reported.
void BM_StartupToMainMenu(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const bool oneCore = state.range(0) == 1;
  const std::string data = ReturningPlayerFolder();
  if (data.empty()) {
    state.SkipWithError("the first run that prepares the player's folder failed");
    return;
  }
  std::vector<double> anchor, firstFrame, menu;
  double anchorPeak = 0.0, gamePeak = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < state.range(1); ++i) {
      const Run a = Launch({Self(), "--anchor"}, oneCore);
      // Until the menu shows, however many frames that takes (an unscripted run's loading frames
      // come back to back), then closed as a player would.
      const Run g = Launch(GameArgs(1000000, false, data), oneCore, {"menu_interactive"});
      if (a.firstFrameSeconds < 0 || g.firstFrameSeconds < 0) {
        state.SkipWithError("a child never showed its first frame");
        return;
      }
      if (g.menuSeconds < 0) {
        state.SkipWithError("the main menu never became interactive");
        return;
      }
      anchor.push_back(a.firstFrameSeconds);
      firstFrame.push_back(g.firstFrameSeconds);
      menu.push_back(g.menuSeconds);
      anchorPeak = a.peakMegabytes;
      gamePeak = g.peakMegabytes;
    }
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["anchor_s"] = median(anchor);
  state.counters["game_first_frame_s"] = median(firstFrame);
  state.counters["game_s"] = median(menu);
  state.counters["ratio"] = median(menu) / median(anchor);
  state.counters["anchor_peak_MB"] = anchorPeak;
  state.counters["game_peak_MB_menu"] = gamePeak;
}
BENCHMARK(BM_StartupToMainMenu)
    ->ArgNames({"one_core", "runs"})
    ->Args({0, 5})
    ->Args({1, 5})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The main menu left alone in a window for 10 s: the game's CPU time over that wait, as a share
// of one core, against the bare window's (open with vsync, drawing only when asked) over the
// same wait. A returning player's start, so the menu is the main menu.
void BM_IdleMainMenu(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const std::string data = ReturningPlayerFolder();
  if (data.empty()) {
    state.SkipWithError("the first run that prepares the player's folder failed");
    return;
  }
  const double seconds = 10.0;
  Run game, anchor;
  for (auto _ : state) {
    anchor = Launch({Self(), "--anchor-idle"}, false, {"first_frame", seconds});
    // Left alone, the showroom behind the menu turns for a few seconds and comes to rest: the
    // idle menu is the one after that.
    game = Launch(GameArgs(100000000, false, data), false,
                  {"menu_interactive", seconds, scenekit::Showroom::kTurnSeconds + scenekit::Showroom::kEaseSeconds + 0.5});
  }
  if (game.idleCpuShare < 0.0 || anchor.idleCpuShare < 0.0) {
    state.SkipWithError("the idle CPU time could not be read");
    return;
  }
  state.counters["game_cpu_percent"] = game.idleCpuShare * 100.0;
  state.counters["anchor_cpu_percent"] = anchor.idleCpuShare * 100.0;
  state.counters["idle_seconds"] = seconds;
}
BENCHMARK(BM_IdleMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// The anchor process: the least a windowed GL program does before its first frame. `samples`
// > 0: also a multisampled colour and depth target of that many samples at the window's size,
// cleared once (what the game's 3D view holds at that multisampling). `idle`: stays open with
// vsync until asked to quit, presenting a frame only when the window system asks for one.
int Anchor(int samples, bool idle) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_OPENGL);
  if (window == nullptr) return 3;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return 4;
  if (idle) SDL_GL_SetSwapInterval(1);
  GLuint framebuffer = 0, colour = 0, depth = 0;
  if (samples > 0) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, 1280, 720);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, 1280, 720);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  std::printf("first_frame\n");
  std::fflush(stdout);
  for (bool quit = !idle; !quit;) {
    SDL_Event e;
    if (SDL_WaitEvent(&e) == 0) break;
    if (e.type == SDL_QUIT) quit = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      glClear(GL_COLOR_BUFFER_BIT);
      SDL_GL_SwapWindow(window);
    }
  }
  if (samples > 0) {
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--anchor") == 0) return Anchor(0, false);
  if (argc > 1 && std::strcmp(argv[1], "--anchor-idle") == 0) return Anchor(0, true);
  if (argc > 2 && std::strcmp(argv[1], "--anchor-samples") == 0) return Anchor(std::atoi(argv[2]), false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
