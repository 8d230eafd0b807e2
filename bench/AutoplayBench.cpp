// The autoplay bot cleaning the shipped car headless, at 1/60 s frames: frames and simulated
// seconds until the level completes (or until only unreachable dirt is left, or a cap of ten
// simulated minutes), the final progress, and the game's own logic time per frame (the whole
// frame minus the bot's thinking), median and p99, over all frames and over spraying frames,
// against the budget "whole frame of game logic, headless, while spraying: under 0.5 ms".
// Before the bot can play, the content loads: the whole load (worker threads) and, on one core,
// the step that keeps dirt only where a spray can reach (every cleanable part of the car).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/UvChartCoverage.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/LevelObjectFactory.h"
#include "game/model/save/SaveData.h"
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayLevel.h"

using namespace jetwash;

namespace {

// Takes the vector by value, so sorting leaves the caller's samples in frame order. The rank is p
// times the last index, rounded to nearest without interpolation: for four samples and p 0.5 that
// is 1.5 + 0.5 = 2, the third smallest. An empty input gives 0.0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void BM_AutoplayWholeCar(benchmark::State& state) {
  // Loaded on the first call and kept for the process. A failed load is stored as null, so a later
  // call skips again without retrying.
  static const std::shared_ptr<ContentDatabase> content = [] {
    auto c = std::make_shared<ContentDatabase>();
    const auto folder = ContentDatabase::FindContentFolder();
    if (!folder || !c->Load(*folder)) c.reset();
    return c;
  }();
  if (!content) {
    state.SkipWithError("no content (set JETWASH_SOURCE_DIR)");
    return;
  }
  const LevelContainer levels = LevelObjectFactory::WithTemplates(content->Levels());
  constexpr int kMaxFrames = 60 * 600;
  for (auto _ : state) {
    // Cleared before the engine and level are built, so preferences stored by an earlier run
    // cannot change how this one plays.
    jw::PreferenceStore::Current().DeleteAll();
    // The engine lives for one iteration; the counters below read the car and the bot before it
    // goes out of scope.
    jw::Engine engine;
    LevelItem* car = BuildAutoplayLevel(levels.levelList.at(0), std::make_shared<const ToolDataContainer>(content->Tools()));
    AutoplayBot* bot = AttachAutoplay(nullptr, 1);
    std::vector<double> logic, logicSpraying, think;
    logic.reserve(kMaxFrames);
    int frames = 0;
    for (; frames < kMaxFrames; ++frames) {
      const auto begin = std::chrono::steady_clock::now();
      engine.RunFrame(1.0 / 60.0);
      const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      // The bot thinks inside RunFrame, so its time is taken off the frame just measured: 2.0 ms
      // with 1.5 ms of thinking leaves 0.5 ms of game logic.
      const double own = frame - bot->LastThinkSeconds();
      logic.push_back(own);
      think.push_back(bot->LastThinkSeconds());
      // The water is checked after the frame has run, so the frame that turns it on counts as
      // spraying and the one that turns it off does not.
      if (Cleaning::Instance()->IsWaterOn()) logicSpraying.push_back(own);
      const AutoplayBot::State s = bot->GetState();
      // Tested after the samples are stored, so the frame that ends the run is still in the
      // timings.
      if (s == AutoplayBot::State::Finished || s == AutoplayBot::State::OutOfReach) break;
    }
    state.counters["frames"] = frames;
    state.counters["simulated_s"] = frames / 60.0;
    state.counters["progress"] = car->GetTotalCleanedPercentile();
    // When this and out_of_reach are both 0, the run stopped at the frame cap.
    state.counters["completed"] = bot->GetState() == AutoplayBot::State::Finished ? 1.0 : 0.0;
    state.counters["out_of_reach"] = bot->GetState() == AutoplayBot::State::OutOfReach ? 1.0 : 0.0;
    state.counters["spots_cleaned"] = bot->SpotsCleaned();
    state.counters["stands"] = bot->StandsChosen();
    state.counters["patience_lost"] = bot->PatienceLost();
    state.counters["walking_s"] = bot->FramesIn(AutoplayBot::State::Walking) / 60.0;
    state.counters["aiming_s"] = bot->FramesIn(AutoplayBot::State::Aiming) / 60.0;
    state.counters["planning_s"] = bot->FramesIn(AutoplayBot::State::Waiting) / 60.0;
    double sum = 0.0, botSum = 0.0;
    for (double v : logic) sum += v;
    for (double v : think) botSum += v;
    state.counters["logic_ms_mean"] = sum / static_cast<double>(std::max<size_t>(1, logic.size())) * 1e3;
    // Dereferencing the maximum needs a non-empty vector; the loop above stores at least one
    // sample before it can end.
    state.counters["logic_ms_max"] = *std::max_element(logic.begin(), logic.end()) * 1e3;
    state.counters["bot_ms_mean"] = botSum / static_cast<double>(std::max<size_t>(1, think.size())) * 1e3;
    state.counters["bot_ms_max"] = *std::max_element(think.begin(), think.end()) * 1e3;
    state.counters["logic_ms_median"] = Percentile(logic, 0.5) * 1e3;
    state.counters["logic_ms_p99"] = Percentile(logic, 0.99) * 1e3;
    // Reads 0 when the water was never on, since Percentile answers 0.0 for no samples.
    state.counters["spraying_logic_ms_median"] = Percentile(logicSpraying, 0.5) * 1e3;
    state.counters["spraying_logic_ms_p99"] = Percentile(logicSpraying, 0.99) * 1e3;
    state.counters["bot_ms_median"] = Percentile(think, 0.5) * 1e3;
    state.counters["bot_ms_p99"] = Percentile(think, 0.99) * 1e3;
  }
}
// One iteration is a whole playthrough of up to 36000 frames, and each iteration would overwrite
// the counters of the one before.
BENCHMARK(BM_AutoplayWholeCar)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadShippedContent(benchmark::State& state) {
  const auto folder = ContentDatabase::FindContentFolder();
  if (!folder) {
    state.SkipWithError("no content (set JETWASH_SOURCE_DIR)");
    return;
  }
  for (auto _ : state) {
    // A new database per iteration, so no load finds the previous one's content in memory; its
    // destruction is timed too.
    ContentDatabase c;
    if (!c.Load(*folder)) state.SkipWithError("content does not load");
    benchmark::DoNotOptimize(c.Loaded());
  }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond)->Iterations(5);

// A later start: the reach answers and icons come from the cache folder the first start wrote.
void BM_LoadShippedContentCached(benchmark::State& state) {
  const auto folder = ContentDatabase::FindContentFolder();
  if (!folder) {
    state.SkipWithError("no content (set JETWASH_SOURCE_DIR)");
    return;
  }
  std::error_code ec;
  // The process id keeps two benchmark processes running at once out of each other's cache.
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path(ec) / ("jetwash-bench-cache-" + std::to_string(::getpid()));
  {
    // Fills the cache before timing starts, then goes out of scope, so the timed loads share only
    // the folder with it.
    ContentDatabase first;
    first.SetCacheFolder(cache);
    if (!first.Load(*folder)) state.SkipWithError("content does not load");
  }
  for (auto _ : state) {
    ContentDatabase c;
    // Set before Load, as in the filling run, so that the load can use the folder.
    c.SetCacheFolder(cache);
    if (!c.Load(*folder)) state.SkipWithError("content does not load");
    benchmark::DoNotOptimize(c.Loaded());
  }
  // The error_code overload reports a failed removal through ec instead of throwing.
  std::filesystem::remove_all(cache, ec);
}
BENCHMARK(BM_LoadShippedContentCached)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReachablePixelsOfTheCar(benchmark::State& state) {
  ContentDatabase c;
  const auto folder = ContentDatabase::FindContentFolder();
  if (!folder || !c.Load(*folder)) {
    state.SkipWithError("no content (set JETWASH_SOURCE_DIR)");
    return;
  }
  const ObjectRecipe& car = *c.Levels().levelList.at(0).levelItemRecipe;
  size_t reachable = 0, pixels = 0, onCharts = 0;
  for (const PartRecipe& part : car.parts) {
    if (!part.cleanable) continue;
    // Counts mask pixels that map to a triangle, a negative entry meaning none. Done once, outside
    // the timed loop.
    for (int32_t t : jw::UvChartCoverage::TriangleMap(*part.mesh, part.mask.width, part.mask.height)) onCharts += t >= 0;
  }
  for (auto _ : state) {
    // Rebuilt each iteration, so the time covers making the scene as well as the reach test of
    // each cleanable part.
    const auto scene = ContentDatabase::MakeReachScene(car);
    // Reset so the counters describe one pass over the car, not the sum of the iterations.
    reachable = pixels = 0;
    for (size_t i = 0; i < car.parts.size(); ++i) {
      if (!car.parts[i].cleanable) continue;
      const std::vector<uint8_t> r = ContentDatabase::ReachablePixels(*scene, car, i);
      pixels += r.size();
      // Adding the bytes counts the reachable pixels as long as each is 0 or 1.
      for (uint8_t v : r) reachable += v;
    }
  }
  state.counters["pixels"] = static_cast<double>(pixels);
  state.counters["on_charts"] = static_cast<double>(onCharts);
  state.counters["reachable"] = static_cast<double>(reachable);
  // The share is of whole masks, pixels off the charts included: 30 reachable of 100, with 60 on
  // charts, gives 0.3 and not 0.5.
  state.counters["reachable_share"] = pixels > 0 ? static_cast<double>(reachable) / static_cast<double>(pixels) : 0.0;
}
BENCHMARK(BM_ReachablePixelsOfTheCar)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
