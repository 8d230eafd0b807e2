// The OpenGL renderer of the desktop game: the 3D view (SceneRenderer) into an off-screen
// target at the quality level's resolution scale (times a dynamic scale, within a pixel
// budget) and sample count, stretched onto the window,
// then the interface (UiRenderer) at full resolution. Owns the GPU caches of textures and
// meshes, the glyph atlas and the FreeType measurer it installs into the interface. Follows
// QualitySettings through its listener. Main thread; the GL context must be current from
// Init() to destruction.
#pragma once

#include <memory>
#include <string>

#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlRenderTarget.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/gl/Quality.h"
#include "engine/gl/SceneRenderer.h"
#include "engine/gl/UiRenderer.h"

namespace jw {

struct FrameRenderStats {
  double cpuSeconds = 0.0;       // all of Render() on this thread, waits for the driver included
  double submitSeconds = 0.0;    // building and issuing the draw calls (scene + interface)
  double prepareSeconds = 0.0;   // the game-side part of it: what to draw, interface layout,
                                 // text and quad building (no GL calls)
  double driverSeconds = 0.0;    // the GL calls (a software driver shades vertices in them)
  double resolveSeconds = 0.0;   // resolve and stretch of the 3D view (where a software
                                 // driver rasterises the queued scene, so mostly "GPU" time)
  double uploadSeconds = 0.0;    // texture conversion + upload part of the submission
  uint64_t uploadBytes = 0;
  int drawCalls = 0;
  int sceneWidth = 0;
  int sceneHeight = 0;
  int samples = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Starts finding and loading the font on a worker thread (once; no GL needed), so the next
  // Init takes it loaded instead of loading it while the window waits.
  static void PrepareFont();
  // Compiles the shaders and loads the font (or takes the one PrepareFont loaded). False with
  // `error` on failure.
  bool Init(std::string& error);
  // Installs the FreeType measurer into the current engine's interface.
  void InstallTextMeasurer();
  // One frame into the default framebuffer of `width` x `height` pixels.
  void Render(int width, int height, float time);

  void SetQualityLevel(int level) { quality = QualityProfileFor(level); }
  // The 3D view's target on top of the quality level's scale (SceneTargetSize): a dynamic
  // scale (RenderScaleController's, 1 by default) and a budget of pixels (<= 0: none). The
  // interface stays at the window's full resolution.
  void SetDynamicScale(float scale) { dynamicScale = scale; }
  void SetScenePixelLimit(long long pixels) { scenePixelLimit = pixels; }
  const QualityProfile& Quality() const { return quality; }
  LightingSettings& Lighting() { return scene->Lighting(); }
  const FrameRenderStats& LastFrame() const { return last; }
  GlyphAtlas& Glyphs() { return *glyphs; }
  int ThumbnailsDrawn() const { return thumbnailsDrawn; }
  GlTextureCache& Textures() { return textures; }

 private:
  std::shared_ptr<GlyphAtlas> glyphs;
  GlTextureCache textures;
  GlMeshCache meshes;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<UiRenderer> ui;
  GlRenderTarget target;
  QualityProfile quality = QualityProfileFor(2);
  float dynamicScale = 1.0f;
  long long scenePixelLimit = 0;
  void DrawThumbnails();

  FrameRenderStats last;
  GlRenderTarget thumbnailTarget;
  int thumbnailsDrawn = 0;
  int frame = 0;
};

}  // namespace jw
