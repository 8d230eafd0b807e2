// Draws the interface tree (engine/ui's draw list) over the frame at full window resolution:
// images (plain, sprite textures, the built-in icons, fills horizontal / vertical / radial),
// rounded panels (named sprites "rounded", "rounded:<radius>", "panel", "pill", "circle",
// drawn with a distance field so corners stay crisp at any size), text labels through the
// glyph atlas with colour and inline sprite runs, canvas-group alpha (already in the item's
// colour). Quads are batched by texture, back to front, in the tree's order.
#pragma once

#include "engine/gl/GlApi.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/gl/GlProgram.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace jw {

struct UiVertex {
  float x, y;            // pixels
  float u, v;
  float r, g, b, a;
  float lx, ly;          // 0..1 across the quad (fills, rounded corners)
  float mode, radius, fill, fillCode;
  float w, h;            // quad size in pixels
};

class UiRenderer {
 public:
  UiRenderer(std::shared_ptr<GlyphAtlas> atlas, GlTextureCache& textures);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string& error);
  // Draws `items` into the bound framebuffer of `width` x `height` pixels.
  void Draw(const std::vector<UiDrawItem>& items, int width, int height);

  int LastDrawCalls() const { return drawCalls; }
  int LastQuads() const { return quads; }
  // Of the last Draw(): time in GL calls (batches, glyph uploads) and the whole call.
  double LastGlSeconds() const { return glSeconds; }
  double LastTotalSeconds() const { return totalSeconds; }

  // Rounded-panel radius in canvas units for a named sprite (negative: not a panel name;
  // a very large value means "half the short side", a pill).
  static float PanelRadius(const std::string& spriteName);

 private:
  enum Mode { kTextured = 0, kGlyph = 1, kRounded = 2 };
  void DrawImage(const UiDrawItem& item);
  void DrawText(const UiDrawItem& item);
  void Quad(const std::array<Vector3, 4>& corners, float u0, float v0, float u1, float v1, Color c, Mode mode,
            float radius, float fill, float fillCode, GLuint texture);
  void Flush();
  void UploadGlyphs();

  std::shared_ptr<GlyphAtlas> glyphs;
  GlTextureCache& textureCache;
  const IconAtlas& icons = IconAtlas::Shared();
  GlProgram program;
  GLuint vao = 0, vbo = 0;
  GLuint whiteTexture = 0, iconTexture = 0, glyphTexture = 0;
  uint64_t glyphGeneration = 0;
  GLuint currentTexture = 0;
  std::vector<UiVertex> vertices;
  int drawCalls = 0;
  int quads = 0;
  double glSeconds = 0.0;
  double totalSeconds = 0.0;
};

}  // namespace jw
