#include "engine/gl/GlRenderer.h"

#include <chrono>
#include <future>
#include <mutex>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/gl/FreeTypeTextMeasurer.h"
#include "engine/platform/Thumbnails.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace jw {

namespace {

constexpr int kGlyphAtlasSize = 1024;

struct LoadedFont {
  std::shared_ptr<GlyphAtlas> atlas;
  bool loaded = false;
  std::string error;
};

std::mutex preparedFontLock;
std::future<LoadedFont> preparedFont;

LoadedFont LoadFont() {
  LoadedFont font;
  font.atlas = std::make_shared<GlyphAtlas>(kGlyphAtlasSize);
  font.loaded = font.atlas->Load(font.error);
  return font;
}

}  // namespace

GlRenderer::GlRenderer() : glyphs(std::make_shared<GlyphAtlas>(kGlyphAtlasSize)) {}

void GlRenderer::PrepareFont() {
  std::lock_guard<std::mutex> guard(preparedFontLock);
  if (!preparedFont.valid()) preparedFont = RunInBackground(LoadFont);
}

GlRenderer::~GlRenderer() { QualitySettings::SetListener(nullptr); }

bool GlRenderer::Init(std::string& error) {
  std::future<LoadedFont> prepared;
  {
    std::lock_guard<std::mutex> guard(preparedFontLock);
    prepared = std::move(preparedFont);
  }
  LoadedFont font;
  if (prepared.valid()) {
    font = prepared.get();
    glyphs = font.atlas;
  } else {
    font.loaded = glyphs->Load(font.error);
  }
  if (!font.loaded) Log::Error("Text: " + font.error + "; labels will not show");
  scene = std::make_unique<SceneRenderer>(textures, meshes);
  if (!scene->Init(error)) return false;
  ui = std::make_unique<UiRenderer>(glyphs, textures);
  if (!ui->Init(error)) return false;
  quality = QualityProfileFor(QualitySettings::GetQualityLevel());
  QualitySettings::SetListener([this](int level) {
    quality = QualityProfileFor(level);
    Log::Info(std::string("Renderer: quality ") + quality.name);
  });
  return true;
}

void GlRenderer::InstallTextMeasurer() {
  if (glyphs->Loaded()) UiSystem::Get().SetMeasurer(std::make_shared<FreeTypeTextMeasurer>(glyphs));
}

void GlRenderer::DrawThumbnails() {
  std::vector<Thumbnails::Request> requests = Thumbnails::Get().TakeRequests();
  for (Thumbnails::Request& r : requests) {
    // Built far below the world and gone before any camera of the frame looks.
    SceneObject* stage = CreateObject("ThumbnailStage");
    stage->GetTransform().SetPosition({0.0f, -5000.0f, 0.0f});
    Instantiate(r.model, &stage->GetTransform());
    std::vector<MeshRenderer*> renderers;
    stage->GetComponentsInChildren<MeshRenderer>(renderers);
    Bounds bounds;
    for (MeshRenderer* mr : renderers) bounds.Encapsulate(mr->WorldBounds());
    const int size = r.texture->Width();
    if (!bounds.IsEmpty() && thumbnailTarget.Ensure(size, size, 4)) {
      const Quaternion view = Quaternion::Euler(r.viewEuler);
      const Vector3 forward = view * Vector3::Forward();
      // A little inside the bounding sphere: boxes rarely reach their corners.
      const float radius = std::max(bounds.Extents().Magnitude() * 0.8f, 0.01f);
      constexpr float kFov = 30.0f;
      const float distance = radius / std::sin(kFov * 0.5f * 3.14159265f / 180.0f) * 1.02f;
      const Vector3 eye = bounds.Center() - forward * distance;
      const Matrix4x4 viewProj = Matrix4x4::Perspective(kFov, 1.0f, std::max(0.01f, distance - radius * 1.5f), distance + radius * 1.5f) *
                                 Matrix4x4::LookAtView(eye, view);
      thumbnailTarget.Bind();
      scene->DrawIsolated(renderers, viewProj, eye, size, size);
      const std::vector<uint8_t> rgba = thumbnailTarget.ReadPixels();
      std::vector<Color> pixels(static_cast<size_t>(size) * size);
      for (size_t i = 0; i < pixels.size(); ++i) {
        const float a = rgba[i * 4 + 3] / 255.0f;
        // Edges come back premultiplied by their coverage; the interface blends straight alpha.
        const float inv = a > 0.0f ? 1.0f / a : 0.0f;
        pixels[i] = {std::min(1.0f, rgba[i * 4] / 255.0f * inv), std::min(1.0f, rgba[i * 4 + 1] / 255.0f * inv),
                     std::min(1.0f, rgba[i * 4 + 2] / 255.0f * inv), a};
      }
      r.texture->SetPixels(pixels);  // rows come back bottom first, as Texture2D keeps them
      r.texture->Apply();
      ++thumbnailsDrawn;
    }
    stage->SetActive(false);
    Destroy(stage);
  }
}

void GlRenderer::Render(int width, int height, float time) {
  const auto start = std::chrono::steady_clock::now();
  textures.Stats().Reset();
  if (width < 1 || height < 1) return;
  if (Thumbnails::Get().PendingCount() > 0) DrawThumbnails();
  const int sw = std::max(1, static_cast<int>(std::lround(width * quality.resolutionScale)));
  const int sh = std::max(1, static_cast<int>(std::lround(height * quality.resolutionScale)));
  if (!target.Ensure(sw, sh, quality.msaaSamples) && !target.Ensure(sw, sh, 0)) {
    Log::Error("Renderer: cannot create the off-screen target");
    return;
  }
  target.Bind();
  scene->Draw(sw, sh, quality, time);
  const auto sceneDone = std::chrono::steady_clock::now();
  target.BlitTo(0, width, height);
  const auto resolved = std::chrono::steady_clock::now();
  glViewport(0, 0, width, height);
  const std::vector<UiDrawItem> items = BuildUiDrawList();
  const auto listBuilt = std::chrono::steady_clock::now();
  ui->Draw(items, width, height);
  const auto uiDone = std::chrono::steady_clock::now();
  last.submitSeconds = std::chrono::duration<double>((sceneDone - start) + (uiDone - resolved)).count();
  last.resolveSeconds = std::chrono::duration<double>(resolved - sceneDone).count();
  last.prepareSeconds = scene->Stats().prepareSeconds + std::chrono::duration<double>(listBuilt - resolved).count() +
                        (ui->LastTotalSeconds() - ui->LastGlSeconds());
  last.driverSeconds = last.submitSeconds - last.prepareSeconds;

  if (++frame % 120 == 0) {
    textures.Collect();
    meshes.Collect();
  }
  last.cpuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  last.uploadSeconds = textures.Stats().seconds;
  last.uploadBytes = textures.Stats().bytes;
  last.drawCalls = scene->Stats().drawCalls + ui->LastDrawCalls();
  last.sceneWidth = target.Width();
  last.sceneHeight = target.Height();
  last.samples = target.Samples();
}

}  // namespace jw
