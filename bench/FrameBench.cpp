// Frame times of the windowed game: runs the sandbox (water on, sweeping the spray over the car,
// so a mask upload follows every second frame) for a fixed
// number of frames at 1280 x 720 under xvfb-run with Mesa's software renderer, once per quality
// level, and reports the median and 99th-percentile frame time plus the game's own CPU work per
// frame (logic, draw preparation and mask uploads; GL calls, where a software driver also
// shades vertices, are reported apart). The game binary is found next to this program's build
// folder (../app/jetwash) or through JETWASH_BINARY.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string GameBinary() {
  if (const char* env = std::getenv("JETWASH_BINARY")) return env;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "app" / "jetwash").string();
}

// "name_ms median X p99 Y" lines of the game's --stats output.
std::map<std::string, std::pair<double, double>> ParseStats(const std::string& out) {
  std::map<std::string, std::pair<double, double>> stats;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    char name[64];
    double median = 0, p99 = 0;
    if (std::sscanf(line.c_str(), "%63s median %lf p99 %lf", name, &median, &p99) == 3) stats[name] = {median, p99};
  }
  return stats;
}

void BM_WindowedSandboxFrame(benchmark::State& state) {
  static const char* kQuality[] = {"Low", "Medium", "High"};
  const char* quality = kQuality[state.range(0)];
  const std::string binary = GameBinary();
  if (!std::filesystem::exists(binary)) {
    state.SkipWithError(("game binary not found: " + binary).c_str());
    return;
  }
  const int frames = 300;
  const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' " + binary +
                              " --scene sandbox --window 1280x720 --uncapped --fixed-step --stats --frames " + std::to_string(frames) +
                              " --quality " + quality + " --sandbox-spray-at 10 --sandbox-spray-frames 100000 --sandbox-sweep 2>&1";
  std::map<std::string, std::pair<double, double>> stats;
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("game run failed: " + out).c_str());
      return;
    }
    stats = ParseStats(out);
  }
  for (const char* key : {"frame_ms", "logic_ms", "draw_prepare_ms", "upload_ms", "gl_calls_ms", "game_cpu_ms"}) {
    const auto it = stats.find(key);
    if (it == stats.end()) continue;
    const std::string base(key, std::string(key).size() - 3);
    state.counters[base + "_median_ms"] = it->second.first;
    state.counters[base + "_p99_ms"] = it->second.second;
  }
  state.SetLabel(std::string(quality) + ", " + std::to_string(frames) + " frames at 1280x720");
}
BENCHMARK(BM_WindowedSandboxFrame)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
