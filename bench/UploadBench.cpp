// Dirt-mask upload through the renderer's texture cache on a real GL context (run it under
// xvfb-run for Mesa's software renderer): the rectangle the hose changed, sent from an RGBA8
// mask as it stands or converted from a float one, against a memcpy of the same bytes, the
// whole 1024 x 1024 mask, and sending float data as-is.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/gl/GlTextureCache.h"
#include "engine/render/Texture2D.h"

namespace {

struct GlContext {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool ok = false;
  GlContext() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("UploadBench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return;
    context = SDL_GL_CreateContext(window);
    ok = context != nullptr;
  }
  ~GlContext() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

GlContext& Context() {
  static GlContext c;
  return c;
}

constexpr int kMask = 1024;

// A hose footprint's worth of pixels changed, then the upload the renderer does next frame.
void BM_UploadChangedRect(benchmark::State& state) {
  if (!Context().ok) {
    state.SkipWithError("no GL context: run under xvfb-run");
    return;
  }
  const int side = static_cast<int>(state.range(0));
  const bool rgba8 = state.range(1) != 0;
  auto mask = jw::Texture2D::Create(kMask, kMask, jw::Color::Red(), rgba8 ? jw::TextureFormat::RGBA8 : jw::TextureFormat::RGBAFloat);
  // The anchor: a memcpy of the same rows of 4-byte pixels, timed alongside.
  std::vector<uint8_t> from(static_cast<size_t>(kMask) * kMask * 4, 1), to(from.size());
  double anchorSeconds = 0.0;
  jw::GlTextureCache cache;
  cache.Get(mask);  // first sight: whole upload, not measured
  glFinish();
  cache.Stats().Reset();
  int step = 0;
  for (auto _ : state) {
    const int x = (step * 37) % (kMask - side), y = (step * 53) % (kMask - side);
    ++step;
    state.PauseTiming();
    for (int row = y; row < y + side; ++row) {
      if (rgba8) {
        jw::Color32* p = mask->Row32(row);
        for (int col = x; col < x + side; ++col) p[col] = jw::Color32(0, 0, 0, 255);
      } else {
        jw::Color* p = mask->Row(row);
        for (int col = x; col < x + side; ++col) p[col] = jw::Color::Black();
      }
    }
    mask->MarkDirty(x, y, side, side);
    mask->Apply();
    const auto a0 = std::chrono::steady_clock::now();
    for (int row = y; row < y + side; ++row) {
      const size_t at = (static_cast<size_t>(row) * kMask + static_cast<size_t>(x)) * 4;
      std::memcpy(to.data() + at, from.data() + at, static_cast<size_t>(side) * 4);
    }
    benchmark::ClobberMemory();
    anchorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - a0).count();
    state.ResumeTiming();
    benchmark::DoNotOptimize(cache.Get(mask));
  }
  glFinish();
  const double uploads = static_cast<double>(cache.Stats().uploads);
  state.counters["bytes_per_upload"] = cache.Stats().bytes / uploads;
  state.counters["us_per_upload"] = cache.Stats().seconds / uploads * 1e6;
  state.counters["ns_per_pixel"] = cache.Stats().seconds / uploads / (side * side) * 1e9;
  state.counters["memcpy_us"] = anchorSeconds / static_cast<double>(state.iterations()) * 1e6;
  state.counters["ratio_to_memcpy"] = cache.Stats().seconds / anchorSeconds;
}
// Args: rectangle side, mask format (0 float RGBA, converted; 1 RGBA8, the dirt masks' format).
BENCHMARK(BM_UploadChangedRect)->ArgsProduct({{64, 128, 256}, {0, 1}})->Unit(benchmark::kMicrosecond);

// What an upload of the whole mask would cost every time (the naive path).
void BM_UploadWholeMask(benchmark::State& state) {
  if (!Context().ok) {
    state.SkipWithError("no GL context: run under xvfb-run");
    return;
  }
  auto mask = jw::Texture2D::Create(kMask, kMask, jw::Color::Red());
  jw::GlTextureCache cache;
  cache.Get(mask);
  glFinish();
  cache.Stats().Reset();
  for (auto _ : state) {
    state.PauseTiming();
    mask->MarkAllDirty();
    mask->Apply();
    state.ResumeTiming();
    benchmark::DoNotOptimize(cache.Get(mask));
  }
  glFinish();
  const double uploads = static_cast<double>(cache.Stats().uploads);
  state.counters["bytes_per_upload"] = cache.Stats().bytes / uploads;
  state.counters["us_per_upload"] = cache.Stats().seconds / uploads * 1e6;
  state.counters["ns_per_pixel"] = cache.Stats().seconds / uploads / (kMask * kMask) * 1e9;
}
BENCHMARK(BM_UploadWholeMask)->Unit(benchmark::kMillisecond);

// Float pixels handed to the driver unconverted, for comparison (why we convert on our side).
void BM_UploadWholeMaskAsFloat(benchmark::State& state) {
  if (!Context().ok) {
    state.SkipWithError("no GL context: run under xvfb-run");
    return;
  }
  const jw::Texture2D mask(kMask, kMask, jw::Color::Red());
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kMask, kMask, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  for (auto _ : state) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kMask, kMask, GL_RGBA, GL_FLOAT, mask.Pixels().data());
    benchmark::ClobberMemory();
  }
  glFinish();
  glDeleteTextures(1, &tex);
  state.counters["bytes_per_upload"] = static_cast<double>(kMask) * kMask * 16;
}
BENCHMARK(BM_UploadWholeMaskAsFloat)->Unit(benchmark::kMillisecond);

}  // namespace
