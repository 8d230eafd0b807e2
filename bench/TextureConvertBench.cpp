// Mask upload preparation: float RGBA to RGBA8 for the changed rectangle only.
// Budget: at most 1.5 ns per pixel.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/MaskGenerator.h"
#include "engine/render/Texture2D.h"

namespace {

void BM_ConvertRectToRGBA8(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  jw::MaskSettings settings;
  settings.width = settings.height = 1024;
  const auto mask = jw::MaskGenerator::Generate(settings);
  std::vector<uint8_t> out(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
  for (auto _ : state) {
    jw::ConvertToRGBA8(*mask, {100, 200, side, side}, out.data());
    // Together these two calls make the written bytes count as observed, so the compiler cannot
    // drop the conversion.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // At 1.5 ns per pixel this rate reads about 667 million items per second.
  state.SetItemsProcessed(state.iterations() * side * side);  // items = pixels
}
// The rectangle starts at 200, so side 820 ends at 1020; a side above 824 would leave the 1024
// mask.
BENCHMARK(BM_ConvertRectToRGBA8)->Arg(64)->Arg(128)->Arg(512)->Arg(820);

void BM_GenerateMask512(benchmark::State& state) {
  jw::MaskSettings settings;
  settings.width = settings.height = 512;
  // The result is a temporary, so its release is timed too.
  for (auto _ : state) benchmark::DoNotOptimize(jw::MaskGenerator::Generate(settings));
  state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_GenerateMask512)->Unit(benchmark::kMillisecond);

}  // namespace
