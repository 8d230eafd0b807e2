#include "engine/gl/GlRenderer.h"

#include <chrono>
#include <future>
#include <mutex>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/gl/FreeTypeTextMeasurer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Thumbnails.h"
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

// An interface item hiding the whole window: a plain or zero-radius panel, fully opaque, no
// fill, over every pixel. At alpha 1 the blend keeps none of what is beneath, so a 3D view
// under it cannot show.
bool HidesTheView(const UiDrawItem& item, int width, int height) {
  if (item.kind != UiDrawItem::Kind::Image || item.imageType != ImageType::Simple || item.color.a != 1.0f) return false;
  if (item.sprite && (item.sprite->texture || UiRenderer::PanelRadius(item.sprite->name) != 0.0f)) return false;
  const auto& c = item.corners;  // lower-left, upper-left, upper-right, lower-right
  const bool upright = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
  return upright && c[0].x <= 0.0f && c[0].y <= 0.0f && c[2].x >= static_cast<float>(width) &&
         c[2].y >= static_cast<float>(height);
}

// JETWASH_DRAW_HIDDEN_VIEW=1 draws it anyway (the window tests compare both).
bool DrawHiddenViews() { return std::getenv("JETWASH_DRAW_HIDDEN_VIEW") != nullptr; }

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
  quality = QualityProfileFor(QualitySettings::GetQualityLevel());
  scene = std::make_unique<SceneRenderer>(textures, meshes);
  if (!scene->Init(error, quality.shading)) return false;
  ui = std::make_unique<UiRenderer>(glyphs, textures);
  if (!ui->Init(error)) return false;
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
  const TargetSize size = SceneTargetSize(width, height, quality.resolutionScale, dynamicScale, scenePixelLimit);
  const int sw = size.width, sh = size.height;
  if (!target.Ensure(sw, sh, quality.msaaSamples) && !target.Ensure(sw, sh, 0)) {
    Log::Error("Renderer: cannot create the off-screen target");
    return;
  }
  // The interface is laid out first: it says whether the 3D view shows at all. A view with
  // nothing in it but its background (the preloader's) is left out under a panel hiding it;
  // one with objects is still drawn under a cover, so the driver has set up their drawing by
  // the time the cover goes.
  const auto listStart = std::chrono::steady_clock::now();
  const std::vector<UiDrawItem> items = BuildUiDrawList();
  const auto listBuilt = std::chrono::steady_clock::now();
  static const bool drawHidden = DrawHiddenViews();
  const RenderWorld& world = Engine::Get().Service<RenderWorld>();
  const bool hidden = !drawHidden && world.Renderers().empty() && world.ParticleSystems().empty() && world.StreamRibbons().empty() &&
                      std::any_of(items.begin(), items.end(), [&](const UiDrawItem& item) { return HidesTheView(item, width, height); });
  if (hidden) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else {
    target.Bind();
    scene->Draw(sw, sh, quality, time);
  }
  const auto sceneDone = std::chrono::steady_clock::now();
  if (!hidden) target.BlitTo(0, width, height);
  const auto resolved = std::chrono::steady_clock::now();
  glViewport(0, 0, width, height);
  ui->Draw(items, width, height);
  const auto uiDone = std::chrono::steady_clock::now();
  last.submitSeconds = std::chrono::duration<double>((sceneDone - start) + (uiDone - resolved) - (listBuilt - listStart)).count();
  last.resolveSeconds = std::chrono::duration<double>(resolved - sceneDone).count();
  last.prepareSeconds = (hidden ? 0.0 : scene->Stats().prepareSeconds) + std::chrono::duration<double>(listBuilt - listStart).count() +
                        (ui->LastTotalSeconds() - ui->LastGlSeconds());
  last.driverSeconds = last.submitSeconds - last.prepareSeconds;

  if (++frame % 120 == 0) {
    textures.Collect();
    meshes.Collect();
  }
  last.cpuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  last.uploadSeconds = textures.Stats().seconds;
  last.uploadBytes = textures.Stats().bytes;
  last.drawCalls = (hidden ? 0 : scene->Stats().drawCalls) + ui->LastDrawCalls();
  last.sceneWidth = target.Width();
  last.sceneHeight = target.Height();
  last.samples = target.Samples();
}

}  // namespace jw
