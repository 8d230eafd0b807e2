// Cleaning speed on one core: one physics step of spraying the car (ray cast + 64 x 64
// footprint on a 1024 x 1024 mask), the footprint alone on dirty and on clean pixels against
// memset, the level start of the car with every mask at 1024 x 1024 (cold, warm and first
// start after the content-load warm-up, and that warm-up itself), the mask upload of the
// changed rectangle against the whole mask, and a whole headless frame while spraying. Masks are generated once, as content loading does, before anything is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MaskGenerator.h"
#include "engine/render/Texture2D.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/LevelObjectFactory.h"
#include "game/model/levels/ObjectMasks.h"
#include "game/model/tools/EquippedTools.h"

using namespace jetwash;

namespace {

constexpr int kMask = 1024;
constexpr int kGun = 64;

// The authored car with every mask regenerated at 1024 x 1024 (content-load work, untimed).
std::shared_ptr<const ObjectRecipe> Car1024() {
  static const std::shared_ptr<const ObjectRecipe> car = [] {
    ContentDatabase content;
    const auto folder = ContentDatabase::FindContentFolder();
    if (!folder || !content.Load(*folder)) return std::shared_ptr<const ObjectRecipe>();
    auto copy = std::make_shared<ObjectRecipe>(*content.FindRecipe(content.Levels().levelList.at(0).levelItemRecipe->id));
    for (PartRecipe& p : copy->parts) {
      if (!p.cleanable) continue;
      p.mask.width = kMask;
      p.mask.height = kMask;
      p.dirtMask = jw::MaskGenerator::Generate(p.mask, jw::TextureFormat::RGBA8);
    }
    return std::shared_ptr<const ObjectRecipe>(copy);
  }();
  return car;
}

std::shared_ptr<ToolDataContainer> Catalogue() {
  auto c = std::make_shared<ToolDataContainer>();
  ToolCategoryData guns;
  guns.category = ToolCategories::Categories::WashGun;
  ToolData gun;
  gun.id = "benchGun";
  gun.category = ToolCategories::Categories::WashGun;
  gun.sizeX = kGun;
  gun.sizeY = kGun;
  guns.toolList.push_back(gun);
  ToolCategoryData nozzles;
  nozzles.category = ToolCategories::Categories::Nozzle;
  ToolData nozzle;
  nozzle.id = "benchNozzle";
  nozzle.category = ToolCategories::Categories::Nozzle;
  nozzles.toolList.push_back(nozzle);
  c->toolCategoryDataList = {guns, nozzles};
  return c;
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4096;
}

// A running engine with the car level shown and the hose ready, plus spots on the car body
// whose footprints do not overlap.
struct SprayScene {
  jw::Engine engine;
  jw::Camera* cam = nullptr;
  Cleaning* hose = nullptr;
  LevelItem* car = nullptr;
  LevelItemPart* body = nullptr;
  std::vector<jw::Quaternion> spots;
  const jw::Vector3 eye{0.0f, 2.4f, -4.5f};

  SprayScene() {
    jw::PreferenceStore::Current().DeleteAll();
    jw::SceneObject* camObject = jw::CreateObject("Main Camera");
    cam = camObject->AddComponent<jw::Camera>();
    cam->SetMainCamera(true);
    cam->GetTransform().SetPosition(eye);
    EquippedTools::SetCatalogue(Catalogue());
    hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
    LevelData data;
    car = LevelObjectFactory::MakeTemplate(Car1024()).Instantiate(nullptr);
    hose->Initialize(car, data);
    engine.RunFrame(0.0);
    for (const auto& p : car->levelItemParts) {
      if (p->PartName() == "Body") body = p.Get();
    }
    FindSpots();
    hose->ToggleCleaning(true);
  }

  void FindSpots() {
    std::vector<jw::RectInt> taken;
    std::vector<const LevelItemPart*> owners;
    jw::Random random(3);
    for (int i = 0; i < 40000 && spots.size() < 1000; ++i) {
      const jw::Vector3 target{random.Range(-1.0f, 1.0f), random.Range(0.0f, 1.4f), random.Range(-2.2f, 2.2f)};
      const jw::Vector3 dir = (target - eye).Normalized();
      jw::RaycastHit hit;
      if (!jw::Physics::Raycast(eye, dir, hit)) continue;
      const LevelItemPart* part = hit.collider->GetComponent<LevelItemPart>();
      if (part == nullptr) continue;
      const jw::RectInt r{static_cast<int>(hit.textureCoord.x * kMask) - kGun / 2,
                          static_cast<int>(hit.textureCoord.y * kMask) - kGun / 2, kGun, kGun};
      if (r.x < 0 || r.y < 0 || r.XMax() > kMask || r.YMax() > kMask) continue;
      bool overlaps = false;
      for (size_t k = 0; k < taken.size(); ++k) {
        overlaps = overlaps || (owners[k] == part && !jw::RectInt::Intersect(taken[k], r).IsEmpty());
      }
      if (overlaps) continue;
      taken.push_back(r);
      owners.push_back(part);
      spots.push_back(jw::Quaternion::LookRotation(dir));
    }
  }
};

void BM_SprayStepDirty(benchmark::State& state) {
  SprayScene scene;
  if (scene.body == nullptr || scene.spots.empty()) {
    state.SkipWithError("no car content");
    return;
  }
  size_t next = 0;
  double cleaned = 0.0;
  for (auto _ : state) {
    if (next == scene.spots.size()) {
      state.PauseTiming();
      scene.car->Initialize(nullptr);  // fresh dirt: the masks are copied again
      next = 0;
      state.ResumeTiming();
    }
    scene.cam->GetTransform().SetRotation(scene.spots[next++]);
    const float before = scene.car->dirtAmountLeft;
    scene.hose->SprayStep();
    cleaned += before - scene.car->dirtAmountLeft;
  }
  state.counters["spots"] = static_cast<double>(scene.spots.size());
  state.counters["pixels_per_step"] = benchmark::Counter(cleaned, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SprayStepDirty)->Unit(benchmark::kMicrosecond);

// Spraying as a player does: the aim sweeps across the bonnet, a few pixels per step.
void BM_SprayStepSweep(benchmark::State& state) {
  SprayScene scene;
  const jw::Vector3 from = (jw::Vector3{-0.7f, 0.8f, -1.2f} - scene.eye).Normalized();
  const jw::Vector3 to = (jw::Vector3{0.7f, 0.8f, -1.2f} - scene.eye).Normalized();
  constexpr int kSteps = 300;
  int step = 0;
  double cleaned = 0.0;
  for (auto _ : state) {
    if (step == kSteps) {
      state.PauseTiming();
      scene.car->Initialize(nullptr);
      step = 0;
      state.ResumeTiming();
    }
    const float t = static_cast<float>(step++) / kSteps;
    scene.cam->GetTransform().SetRotation(jw::Quaternion::LookRotation(jw::Vector3::Lerp(from, to, t)));
    const float before = scene.car->dirtAmountLeft;
    scene.hose->SprayStep();
    cleaned += before - scene.car->dirtAmountLeft;
  }
  state.counters["pixels_per_step"] = benchmark::Counter(cleaned, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SprayStepSweep)->Unit(benchmark::kMicrosecond);

void BM_SprayStepCleanSpot(benchmark::State& state) {
  SprayScene scene;
  if (scene.body == nullptr || scene.spots.empty()) {
    state.SkipWithError("no car content");
    return;
  }
  scene.cam->GetTransform().SetRotation(scene.spots[0]);
  scene.hose->SprayStep();
  scene.body->ApplyTextureChanges();
  const uint64_t version = scene.body->DirtMaskTexture()->Version();
  for (auto _ : state) scene.hose->SprayStep();
  // Nothing was written: nothing is pending and nothing new would upload.
  state.counters["pending_after"] = scene.body->requiresUpdate ? 1.0 : 0.0;
  state.counters["pending_pixels"] = static_cast<double>(scene.body->PendingRect().Area());
  state.counters["uploads"] = static_cast<double>(scene.body->DirtMaskTexture()->Version() - version);
}
BENCHMARK(BM_SprayStepCleanSpot)->Unit(benchmark::kMicrosecond);

void BM_RayCastOnTheCar(benchmark::State& state) {
  SprayScene scene;
  size_t next = 0;
  for (auto _ : state) {
    const jw::Vector3 dir = scene.spots[next] * jw::Vector3::Forward();
    next = (next + 1) % scene.spots.size();
    jw::RaycastHit hit;
    benchmark::DoNotOptimize(jw::Physics::Raycast(scene.eye, dir, hit));
  }
}
BENCHMARK(BM_RayCastOnTheCar)->Unit(benchmark::kMicrosecond);

// The footprint alone on a 1024 x 1024 part: dirty (every pixel written once) and clean.
struct FootprintScene {
  jw::Engine engine;
  LevelItem* level = nullptr;
  LevelItemPart* part = nullptr;
  FootprintScene() {
    static const std::shared_ptr<const ObjectRecipe> plate = [] {
      auto r = std::make_shared<ObjectRecipe>();
      r->id = "plate";
      PartRecipe p;
      p.objectName = "Plate";
      p._partName = "Plate";
      p.shape.kind = jw::ShapeKind::Plane;
      p.mesh = jw::MeshBuilder::Build(p.shape);
      p.mask.width = kMask;
      p.mask.height = kMask;
      p.dirtMask = jw::Texture2D::Create(kMask, kMask, jw::Color(1, 0, 0, 1));
      r->parts.push_back(p);
      return std::shared_ptr<const ObjectRecipe>(r);
    }();
    level = LevelObjectFactory::MakeTemplate(plate).Instantiate(nullptr);
    level->Initialize(nullptr);
    part = level->levelItemParts[0].Get();
  }
};

void BM_FootprintDirty(benchmark::State& state) {
  FootprintScene scene;
  const bool shuffled = state.range(0) != 0;
  std::vector<int> order((kMask / kGun) * (kMask / kGun));
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  if (shuffled) {
    jw::Random random(5);
    for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[static_cast<size_t>(random.Range(0, static_cast<int>(i) + 1))]);
  }
  int spot = 0;
  for (auto _ : state) {
    if (spot == (kMask / kGun) * (kMask / kGun)) {
      state.PauseTiming();
      scene.level->Initialize(nullptr);
      spot = 0;
      state.ResumeTiming();
    }
    const int tile = order[static_cast<size_t>(spot++)];
    const int x = (tile % (kMask / kGun)) * kGun;
    const int y = (tile / (kMask / kGun)) * kGun;
    benchmark::DoNotOptimize(scene.part->CleanFootprint(x, y, kGun, kGun));
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(kGun * kGun), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FootprintDirty)->ArgName("shuffled")->Arg(0)->Arg(1);

void BM_FootprintClean(benchmark::State& state) {
  FootprintScene scene;
  scene.part->CleanFootprint(100, 100, kGun, kGun);
  float written = 0.0f;
  for (auto _ : state) {
    written += scene.part->CleanFootprint(100, 100, kGun, kGun);
    benchmark::ClobberMemory();
  }
  state.counters["pixel_writes"] = written;
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(kGun * kGun), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FootprintClean);

// Baseline: memset of the same 64 rows of 64 RGBA8 pixels (4 bytes each) in a 1024-wide mask.
void BM_MemsetFootprint(benchmark::State& state) {
  std::vector<jw::Color32> mask(static_cast<size_t>(kMask) * kMask);
  int spot = 0;
  for (auto _ : state) {
    const int x = (spot % (kMask / kGun)) * kGun;
    const int y = (spot / (kMask / kGun)) * kGun;
    spot = (spot + 1) % ((kMask / kGun) * (kMask / kGun));
    for (int r = 0; r < kGun; ++r) std::memset(static_cast<void*>(&mask[static_cast<size_t>(y + r) * kMask + x]), 0, kGun * sizeof(jw::Color32));
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(kGun * kGun), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MemsetFootprint);

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The footprint's write path against its anchor in the same run: per 64 x 64 tile, the part's
// footprint (flag test + RGBA8 write + flag write) and a memset of the bytes those pixels
// store (the tile of 4-byte pixels and the tile of 1-byte flags), interleaved so both see the
// same machine. Arg 0: fresh dirt, tiles in order; 1:
// fresh dirt, tiles shuffled; 2: an already clean tile (the anchor is then the same memset).
void BM_FootprintVsMemset(benchmark::State& state) {
  FootprintScene scene;
  const int kind = static_cast<int>(state.range(0));
  const int tiles = (kMask / kGun) * (kMask / kGun);
  std::vector<int> order(static_cast<size_t>(tiles));
  for (int i = 0; i < tiles; ++i) order[static_cast<size_t>(i)] = i;
  if (kind == 1) {
    jw::Random random(5);
    for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[static_cast<size_t>(random.Range(0, static_cast<int>(i) + 1))]);
  }
  std::vector<jw::Color32> anchor(static_cast<size_t>(kMask) * kMask);
  std::vector<uint8_t> anchorFlags(static_cast<size_t>(kMask) * kMask);
  if (kind == 2) scene.part->CleanFootprint(0, 0, kMask, kMask);
  double footprint = 0.0, memsetTime = 0.0;
  int spot = 0;
  for (auto _ : state) {
    if (spot == tiles) {
      if (kind != 2) scene.level->Initialize(nullptr);
      spot = 0;
    }
    const int tile = order[static_cast<size_t>(spot++)];
    const int x = (tile % (kMask / kGun)) * kGun;
    const int y = (tile / (kMask / kGun)) * kGun;
    const Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(scene.part->CleanFootprint(x, y, kGun, kGun));
    benchmark::ClobberMemory();
    const Clock::time_point t1 = Clock::now();
    for (int r = 0; r < kGun; ++r) {
      const size_t at = static_cast<size_t>(y + r) * kMask + static_cast<size_t>(x);
      std::memset(static_cast<void*>(&anchor[at]), kind == 2 ? 0 : spot & 0xff, kGun * sizeof(jw::Color32));
      std::memset(&anchorFlags[at], kind == 2 ? 0 : 1, kGun);
    }
    benchmark::ClobberMemory();
    const Clock::time_point t2 = Clock::now();
    footprint += Seconds(t0, t1);
    memsetTime += Seconds(t1, t2);
  }
  const double pixels = static_cast<double>(state.iterations()) * kGun * kGun;
  state.counters["footprint_ns_per_px"] = footprint / pixels * 1e9;
  state.counters["memset_ns_per_px"] = memsetTime / pixels * 1e9;
  state.counters["ratio"] = footprint / memsetTime;
  state.counters["bytes_per_px"] = static_cast<double>(sizeof(jw::Color32) + 1);
}
BENCHMARK(BM_FootprintVsMemset)->ArgName("dirty_inorder0_shuffled1_clean2")->Arg(0)->Arg(1)->Arg(2);

// Level start of the car: template built, every mask copied, totals counted. Warm: the
// previous level's copies are reused (second level on). Cold: the pool is empty, as at the
// first level of a process without a warm-up. AfterWarmUp: the pool is empty, then warmed on
// another thread as the preload step does (untimed: it runs while content loads).
enum class StartKind { Warm, Cold, AfterWarmUp };

void LevelStart(benchmark::State& state, StartKind kind) {
  const auto car = Car1024();
  if (!car) {
    state.SkipWithError("no car content");
    return;
  }
  jw::Engine engine;
  jw::PreferenceStore::Current().DeleteAll();
  EquippedTools::SetCatalogue(Catalogue());
  Cleaning* hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
  const auto levelTemplate = LevelObjectFactory::MakeTemplate(car);
  const LevelData data;
  size_t parts = 0;
  long rssGrowth = 0;
  size_t fresh = 0;
  // The anchor: memcpy of the same mask bytes and memset of the same flag bytes, into fresh
  // memory for the cold kind and into kept buffers otherwise, timed in the same iterations.
  std::vector<std::vector<uint8_t>> keptCopies, keptFlags;
  double anchorSeconds = 0.0, startSeconds = 0.0;
  size_t maskBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (kind != StartKind::Warm) MaskCopyPool::Clear();
    if (kind == StartKind::AfterWarmUp) std::thread([&] { MaskCopyPool::Warm(*car); }).join();
    const MaskCopyPool::Counts before = MaskCopyPool::Totals();
    const long rssBefore = ResidentBytes();
    {
      if (kind == StartKind::Cold || keptCopies.empty()) {
        keptCopies.clear();
        keptFlags.clear();
      }
      const Clock::time_point a0 = Clock::now();
      size_t k = 0;
      maskBytes = 0;
      for (const PartRecipe& p : car->parts) {
        if (!p.cleanable || !p.dirtMask) continue;
        const size_t bytes = p.dirtMask->PixelBytes();
        maskBytes += bytes;
        if (k == keptCopies.size()) {
          keptCopies.emplace_back();
          keptFlags.emplace_back();
          keptCopies.back().reserve(bytes);
          keptFlags.back().reserve(p.dirtMask->PixelCount());
        }
        keptCopies[k].resize(bytes);
        std::memcpy(keptCopies[k].data(), p.dirtMask->Pixels32().data(), bytes);
        keptFlags[k].assign(p.dirtMask->PixelCount(), 0);
        benchmark::DoNotOptimize(keptCopies[k].data());
        ++k;
      }
      benchmark::ClobberMemory();
      anchorSeconds += Seconds(a0, Clock::now());
    }
    const Clock::time_point s0 = Clock::now();
    state.ResumeTiming();
    LevelItem* level = levelTemplate.Instantiate(nullptr);
    hose->Initialize(level, data);
    state.PauseTiming();
    startSeconds += Seconds(s0, Clock::now());
    rssGrowth = ResidentBytes() - rssBefore;
    const MaskCopyPool::Counts after = MaskCopyPool::Totals();
    fresh = (after.copiesMade - before.copiesMade) + (after.flagsMade - before.flagsMade);
    parts = level->levelItemParts.size();
    level->DestroyLevel();
    engine.RunFrame(0.0);
    state.ResumeTiming();
  }
  state.counters["parts"] = static_cast<double>(parts);
  state.counters["bytes_per_part"] = static_cast<double>(kMask) * kMask * (sizeof(jw::Color32) + 1);
  state.counters["mask_MB"] = static_cast<double>(maskBytes) / (1 << 20);
  state.counters["memcpy_anchor_ms"] = anchorSeconds / static_cast<double>(state.iterations()) * 1e3;
  state.counters["ratio_to_memcpy"] = startSeconds / anchorSeconds;
  // Copies and flag arrays made in fresh memory by the last start (0 when all were reused).
  state.counters["fresh_allocations"] = static_cast<double>(fresh);
  state.counters["rss_growth_per_part"] = parts > 0 ? static_cast<double>(rssGrowth) / static_cast<double>(parts) : 0.0;
}
void BM_LevelStartWarm(benchmark::State& state) { LevelStart(state, StartKind::Warm); }
void BM_LevelStartCold(benchmark::State& state) { LevelStart(state, StartKind::Cold); }
void BM_LevelStartAfterWarmUp(benchmark::State& state) { LevelStart(state, StartKind::AfterWarmUp); }
BENCHMARK(BM_LevelStartWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LevelStartCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LevelStartAfterWarmUp)->Unit(benchmark::kMillisecond)->Iterations(3);

// Generating one 1024 x 1024 dirt mask (four octaves, the content's usual settings), against a
// memset of its RGBA8 bytes in the same run.
void BM_GenerateMask1024(benchmark::State& state) {
  jw::MaskSettings settings;
  settings.width = settings.height = 1024;
  settings.seed = 11;
  auto mask = jw::Texture2D::Create(1024, 1024, jw::Color::Clear(), jw::TextureFormat::RGBA8);
  std::vector<uint8_t> bytes(mask->PixelBytes());
  double memsetSeconds = 0.0, generateSeconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point m0 = Clock::now();
    std::memset(bytes.data(), static_cast<int>(state.iterations() & 0xff), bytes.size());
    benchmark::ClobberMemory();
    const Clock::time_point g0 = Clock::now();
    jw::MaskGenerator::Fill(*mask, settings);
    generateSeconds += Seconds(g0, Clock::now());
    memsetSeconds += Seconds(m0, g0);
  }
  state.counters["ns_per_pixel"] = generateSeconds / static_cast<double>(state.iterations()) / (1024.0 * 1024.0) * 1e9;
  state.counters["ratio_to_memset"] = generateSeconds / memsetSeconds;
}
BENCHMARK(BM_GenerateMask1024)->Unit(benchmark::kMillisecond);

// The warm-up itself, as the preload step pays it on its worker thread: one level's copies
// and flags made and touched in an empty pool.
void BM_MaskPoolWarmUp(benchmark::State& state) {
  const auto car = Car1024();
  if (!car) {
    state.SkipWithError("no car content");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MaskCopyPool::Clear();
    state.ResumeTiming();
    bytes = MaskCopyPool::Warm(*car);
  }
  MaskCopyPool::Clear();
  state.counters["bytes_held"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MaskPoolWarmUp)->Unit(benchmark::kMillisecond)->Iterations(3);

// Making the masks of the largest shipped level (parts side by side), what a level start
// waits for when they were not prepared while the menus showed.
void BM_MakeLargestLevelMasks(benchmark::State& state) {
  ContentDatabase content;
  const auto folder = ContentDatabase::FindContentFolder();
  if (!folder || !content.Load(*folder)) {
    state.SkipWithError("no content");
    return;
  }
  const int largest = MaskCopyPool::LargestLevel(content);
  const ObjectRecipe& recipe = *content.Levels().levelList.at(static_cast<size_t>(largest)).levelItemRecipe;
  size_t bytes = 0;
  for (auto _ : state) bytes = ObjectMasks::Make(recipe)->Bytes();
  state.counters["mask_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_MakeLargestLevelMasks)->Unit(benchmark::kMillisecond)->Iterations(5);

// The memory a start of each shipped level holds for its parts (mask copies + flags; the
// shared masks once more), against the level budget of 16 MB for those copies.
void BM_LevelMemoryBudget(benchmark::State& state) {
  constexpr double kBudgetMB = 16.0;
  ContentDatabase content;
  const auto folder = ContentDatabase::FindContentFolder();
  if (!folder || !content.Load(*folder)) {
    state.SkipWithError("no content");
    return;
  }
  double worstMB = 0.0, sharedMB = 0.0;
  for (auto _ : state) {
    for (const LevelData& level : content.Levels().levelList) {
      double bytes = 0.0, shared = 0.0;
      const auto masks = ObjectMasks::Make(*level.levelItemRecipe);
      for (const auto& mask : masks->byPart) {
        if (!mask) continue;
        bytes += static_cast<double>(mask->PixelCount()) * (sizeof(jw::Color32) + 1);
        shared += static_cast<double>(mask->PixelBytes());
      }
      worstMB = std::max(worstMB, bytes / (1 << 20));
      sharedMB = std::max(sharedMB, shared / (1 << 20));
    }
  }
  state.counters["level_copies_MB"] = worstMB;
  state.counters["level_shared_masks_MB"] = sharedMB;
  state.counters["budget_MB"] = kBudgetMB;
  state.counters["within_budget"] = worstMB <= kBudgetMB ? 1.0 : 0.0;
}
BENCHMARK(BM_LevelMemoryBudget)->Iterations(1);

// The upload while spraying: two steps' footprints converted to RGBA8, against the whole mask.
void BM_UploadChangedRect(benchmark::State& state) {
  FootprintScene scene;
  std::vector<uint8_t> out(static_cast<size_t>(kMask) * kMask * 4);
  scene.part->ApplyTextureChanges();
  scene.part->DirtMaskTexture()->TakeDirtyRect();
  int spot = 0;
  double pixels = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    if (spot == 15 * 15) {
      scene.level->Initialize(nullptr);
      scene.part->ApplyTextureChanges();
      scene.part->DirtMaskTexture()->TakeDirtyRect();
      spot = 0;
    }
    const int x = (spot % 15) * kGun;
    const int y = (spot / 15) * kGun;
    ++spot;
    scene.part->CleanFootprint(x, y, kGun, kGun);
    scene.part->CleanFootprint(x + 3, y, kGun, kGun);  // the next step, slightly moved
    state.ResumeTiming();
    scene.part->ApplyTextureChanges();
    const jw::RectInt rect = scene.part->DirtMaskTexture()->TakeDirtyRect();
    jw::ConvertToRGBA8(*scene.part->DirtMaskTexture(), rect, out.data());
    pixels += static_cast<double>(rect.Area());
  }
  state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
  state.counters["bytes"] = benchmark::Counter(pixels * 4.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UploadChangedRect)->Unit(benchmark::kMicrosecond);

void BM_UploadWholeMask(benchmark::State& state) {
  FootprintScene scene;
  std::vector<uint8_t> out(static_cast<size_t>(kMask) * kMask * 4);
  for (auto _ : state) {
    jw::ConvertToRGBA8(*scene.part->DirtMaskTexture(), jw::RectInt{0, 0, kMask, kMask}, out.data());
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = static_cast<double>(kMask) * kMask;
  state.counters["bytes"] = static_cast<double>(kMask) * kMask * 4.0;
}
BENCHMARK(BM_UploadWholeMask)->Unit(benchmark::kMicrosecond);

// A whole headless frame of game logic while spraying the car (one physics step per frame).
void BM_FrameWhileSpraying(benchmark::State& state) {
  SprayScene scene;
  size_t next = 0;
  for (auto _ : state) {
    if (next == scene.spots.size()) {
      state.PauseTiming();
      scene.car->Initialize(nullptr);
      next = 0;
      state.ResumeTiming();
    }
    scene.cam->GetTransform().SetRotation(scene.spots[next++]);
    scene.engine.RunFrame(0.02);
  }
}
BENCHMARK(BM_FrameWhileSpraying)->Unit(benchmark::kMicrosecond);

}  // namespace
