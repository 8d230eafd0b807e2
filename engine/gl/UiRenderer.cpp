/*
 * Converts the interface draw list into textured triangles that all pass through one shader. Draw
 * sets the GL state and walks the items in order; DrawImage and DrawText pick a texture, its
 * coordinates and a mode, and hand corners to Quad, which queues vertices. The queue holds quads
 * of one texture at a time and Flush sends it when the texture changes, so painting order survives
 * batching. DrawText uploads fresh glyphs before its quads can be drawn. Init must succeed before
 * Draw, and both need the GL context current, as does the destructor.
 */
#include "engine/gl/UiRenderer.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/gl/TextLayout.h"

namespace jw {
namespace {

// Maps pixels with a bottom-left origin to clip space: on a screen 1920 wide, x 960 becomes 0 and
// x 1920 becomes 1. The attribute locations must match the attrib calls in Init. The other
// attributes pass through unchanged.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec2 aSize;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vParams;
out vec2 vSize;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vParams = aParams;
  vSize = aSize;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vParams holds mode, radius, fill and fill code; adding 0.5 before int() rounds away
// interpolation error. For radial fills, turn is the fraction of a circle swept from the origin:
// code 7 runs clockwise from the top, so a point due right has turn 0.25 and is hidden while fill
// is below that. In mode 2, d is the signed pixel distance to the rounded outline, negative
// inside, and the clamp fades alpha over one pixel, giving half coverage at d = 0. The radius is
// capped at half the short side: 24 on a 100 x 40 quad becomes 20.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vParams;
in vec2 vSize;
uniform sampler2D uTex;
out vec4 fragColor;
const float PI = 3.14159265;
bool Hidden(float fill, int code) {
  if (code == 0) return false;
  if (code == 1) return vLocal.x > fill;
  if (code == 2) return vLocal.x < 1.0 - fill;
  if (code == 3) return vLocal.y > fill;
  if (code == 4) return vLocal.y < 1.0 - fill;
  // Radial: 5 + origin (0 bottom, 1 right, 2 top, 3 left), +10 when counter-clockwise.
  bool ccw = code >= 15;
  int origin = (ccw ? code - 15 : code - 5);
  float start = origin == 0 ? -0.5 * PI : (origin == 1 ? 0.0 : (origin == 2 ? 0.5 * PI : PI));
  vec2 p = vLocal - 0.5;
  float theta = atan(p.y, p.x);
  float turn = ccw ? theta - start : start - theta;
  turn = mod(turn + 4.0 * PI, 2.0 * PI) / (2.0 * PI);
  return turn > fill;
}
void main() {
  int mode = int(vParams.x + 0.5);
  if (Hidden(vParams.z, int(vParams.w + 0.5))) discard;
  vec4 c;
  if (mode == 1) {
    c = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
  } else if (mode == 2) {
    float r = min(vParams.y, 0.5 * min(vSize.x, vSize.y));
    vec2 p = (vLocal - 0.5) * vSize;
    vec2 q = abs(p) - 0.5 * vSize + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c = vColor * texture(uTex, vUv);
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  } else {
    c = vColor * texture(uTex, vUv);
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Wrapping and line spacing keep TextStyle's defaults, so labels wrap at their rectangle's width.
TextStyle StyleFor(const UiDrawItem& item) {
  TextStyle s;
  s.fontSize = item.fontSize;
  s.style = item.bold ? FontStyle::Bold : FontStyle::Regular;
  s.color = item.color;
  switch (item.alignment) {
    case TextAlignment::UpperLeft: s.hAlign = TextHAlign::Left; s.vAlign = TextVAlign::Top; break;
    case TextAlignment::UpperCenter: s.hAlign = TextHAlign::Center; s.vAlign = TextVAlign::Top; break;
    case TextAlignment::UpperRight: s.hAlign = TextHAlign::Right; s.vAlign = TextVAlign::Top; break;
    case TextAlignment::MiddleLeft: s.hAlign = TextHAlign::Left; s.vAlign = TextVAlign::Middle; break;
    case TextAlignment::MiddleCenter: s.hAlign = TextHAlign::Center; s.vAlign = TextVAlign::Middle; break;
    case TextAlignment::MiddleRight: s.hAlign = TextHAlign::Right; s.vAlign = TextVAlign::Middle; break;
    case TextAlignment::LowerLeft: s.hAlign = TextHAlign::Left; s.vAlign = TextVAlign::Bottom; break;
    case TextAlignment::LowerCenter: s.hAlign = TextHAlign::Center; s.vAlign = TextVAlign::Bottom; break;
    case TextAlignment::LowerRight: s.hAlign = TextHAlign::Right; s.vAlign = TextVAlign::Bottom; break;
  }
  return s;
}

// Measured in the screen plane; z is ignored.
float Length(Vector3 a, Vector3 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// Names match without regard to case. "Rounded:12" gives 12, and text after the colon that is not
// a number gives 0, meaning square corners. The pill's huge value relies on the fragment shader
// capping the radius.
float UiRenderer::PanelRadius(const std::string& spriteName) {
  std::string s = spriteName;
  // Going through unsigned char matters: tolower is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (s.rfind("rounded:", 0) == 0) return static_cast<float>(std::atof(s.c_str() + 8));
  if (s == "rounded" || s == "panel" || s == "rounded_panel" || s == "roundedpanel") return 24.0f;
  if (s == "button") return 18.0f;
  if (s == "pill") return 1.0e6f;
  return -1.0f;
}

// The texture cache is held by reference and must outlive the renderer, while the glyph atlas is
// shared. GL objects for buffers and textures are left to Init.
UiRenderer::UiRenderer(std::shared_ptr<GlyphAtlas> atlas, GlTextureCache& textures)
    : glyphs(std::move(atlas)), textureCache(textures) {}

UiRenderer::~UiRenderer() {
  if (vao != 0) glDeleteVertexArrays(1, &vao);
  if (vbo != 0) glDeleteBuffers(1, &vbo);
  // Names still 0 because Init did not get that far are ignored by glDeleteTextures.
  GLuint t[3] = {whiteTexture, iconTexture, glyphTexture};
  glDeleteTextures(3, t);
}

bool UiRenderer::Init(std::string& error) {
  // Built first, so a shader failure returns before any buffer or texture has been created here.
  if (!program.Build("ui", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei stride = sizeof(UiVertex);
  const auto attrib = [&](GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    // The vertex array records the buffer bound at this call, so vbo has to be bound already.
    // Flush later replaces the buffer's storage under the same name, which leaves these pointers
    // valid.
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 2, offsetof(UiVertex, x));
  attrib(1, 2, offsetof(UiVertex, u));
  attrib(2, 4, offsetof(UiVertex, r));
  attrib(3, 2, offsetof(UiVertex, lx));
  // Four floats starting at mode, so this also covers radius, fill and fillCode; those fields must
  // stay adjacent and in this order.
  attrib(4, 4, offsetof(UiVertex, mode));
  attrib(5, 2, offsetof(UiVertex, w));
  glBindVertexArray(0);

  // Sampling white leaves the vertex colour unchanged, so flat rectangles and panels need no
  // shader of their own and can share a batch.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &iconTexture);
  glBindTexture(GL_TEXTURE_2D, iconTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Mipmaps made here: the driver's own pass (glGenerateMipmap) costs a software renderer
  // about 170 ms of shader compiling at every start.
  const std::vector<std::vector<uint8_t>> levels = icons.MipLevels();
  for (size_t level = 0; level < levels.size(); ++level) {
    // The shift reaches 0 on the shorter side first, hence the floor of 1: a 256 x 64 atlas at
    // level 7 is 2 x 1. The mipmapped filter below needs levels all the way down to 1 x 1, or the
    // texture is incomplete.
    const int w = std::max(1, icons.Width() >> level), h = std::max(1, icons.Height() >> level);
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[level].data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenTextures(1, &glyphTexture);
  glBindTexture(GL_TEXTURE_2D, glyphTexture);
  // GL's default minifying filter expects mipmaps; with the single level uploaded here the texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, glyphs->Size(), glyphs->Size(), 0, GL_RED, GL_UNSIGNED_BYTE, glyphs->Pixels().data());
  glyphGeneration = glyphs->Generation();
  // The whole atlas has just been sent, so the pending dirty area is dropped to spare the next
  // UploadGlyphs a repeat.
  glyphs->TakeDirtyRect();
  return true;
}

// Sends just the part of the atlas changed since the last call. Binding the glyph texture here
// does not disturb queued quads, because Flush binds currentTexture again before drawing.
void UiRenderer::UploadGlyphs() {
  const RectInt r = glyphs->TakeDirtyRect();
  if (r.IsEmpty()) return;
  const auto start = std::chrono::steady_clock::now();
  glBindTexture(GL_TEXTURE_2D, glyphTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Makes GL step by full atlas rows while copying a narrower rectangle. With a size of 1024 and a
  // rectangle at (10, 3), reading starts at byte 3 * 1024 + 10 = 3082.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, glyphs->Size());
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                  glyphs->Pixels().data() + static_cast<size_t>(r.y) * glyphs->Size() + r.x);
  // Back to the default, or later uploads of tightly packed images would be read with the atlas's
  // row length.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Draws the queued vertices with currentTexture and empties the queue. Relies on Draw having bound
// the program and the vertex array.
void UiRenderer::Flush() {
  if (vertices.empty()) return;
  const auto start = std::chrono::steady_clock::now();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, currentTexture);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // Respecifying the whole store lets the driver supply new memory instead of waiting for an
  // earlier batch still being drawn.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++drawCalls;
  vertices.clear();
  glSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void UiRenderer::Quad(const std::array<Vector3, 4>& c, float u0, float v0, float u1, float v1, Color col, Mode mode,
                      float radius, float fill, float fillCode, GLuint texture) {
  if (texture != currentTexture) {
    // The queued quads belong to the old texture, so they must go out before currentTexture
    // changes. Quads textured white, white, glyph, white make three draw calls.
    Flush();
    currentTexture = texture;
  }
  // Side lengths come from the bottom and left edges, not from a bounding box, so a rotated quad
  // keeps its true size for the rounded-corner distance.
  const float w = Length(c[0], c[3]);
  const float h = Length(c[0], c[1]);
  const auto vert = [&](int i, float u, float v, float lx, float ly) {
    vertices.push_back({c[i].x, c[i].y, u, v, col.r, col.g, col.b, col.a, lx, ly, static_cast<float>(mode), radius, fill,
                        fillCode, w, h});
  };
  // Corners: lower-left, upper-left, upper-right, lower-right.
  vert(0, u0, v0, 0, 0);
  vert(1, u0, v1, 0, 1);
  vert(2, u1, v1, 1, 1);
  vert(0, u0, v0, 0, 0);
  vert(2, u1, v1, 1, 1);
  vert(3, u1, v0, 1, 0);
  ++quads;
}

// Resolves the picture in a fixed order: no sprite gives a flat rectangle, then the sprite's own
// texture, a panel name, a built-in icon, and finally the plain fallback. The fill applies in
// every case.
void UiRenderer::DrawImage(const UiDrawItem& item) {
  float fillCode = 0.0f;
  float fill = 1.0f;
  if (item.imageType == ImageType::Filled) {
    fill = item.fillAmount;
    if (fill <= 0.0f) return;
    switch (item.fillMethod) {
      // Origin 1 fills from the far side, right or top; other values fill from the left or bottom.
      case FillMethod::Horizontal: fillCode = item.fillOrigin == 1 ? 2.0f : 1.0f; break;
      case FillMethod::Vertical: fillCode = item.fillOrigin == 1 ? 4.0f : 3.0f; break;
      case FillMethod::Radial360:
        // Origin 2 counter-clockwise gives 5 + 2 + 10 = 17. The clamp keeps codes within 5..8 and
        // 15..18, the ranges the shader decodes.
        fillCode = 5.0f + static_cast<float>(std::clamp(item.fillOrigin, 0, 3)) + (item.fillClockwise ? 0.0f : 10.0f);
        break;
    }
  }
  const std::shared_ptr<Sprite>& sprite = item.sprite;
  std::array<Vector3, 4> corners = item.corners;
  // The cast yields null for a null graphic or one that is not an Image; such items stretch to
  // their rectangle.
  const auto* image = dynamic_cast<const Image*>(item.graphic);
  if (sprite && image != nullptr && image->PreserveAspect()) {
    // Fit the picture's aspect inside the rectangle, centred.
    const RectInt region = sprite->Region();
    // Sprites without a texture, such as panels and icons, count as square.
    const float aspect = sprite->texture && region.height > 0 ? static_cast<float>(region.width) / region.height : 1.0f;
    const float w = Length(corners[0], corners[3]);
    const float h = Length(corners[0], corners[1]);
    if (w > 0.0f && h > 0.0f) {
      // One factor shrinks and the other stays 1: a square picture in a 200 x 100 rectangle gets
      // sx 0.5 and sy 1, so it is drawn 100 x 100.
      const float sx = std::min(1.0f, h * aspect / w);
      const float sy = std::min(1.0f, w / aspect / h);
      const Vector3 c{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f, 0};
      // Half-edge vectors taken from the real corners, so a rotated rectangle stays rotated after
      // the fit.
      const Vector3 right{(corners[3].x - corners[0].x) * 0.5f * sx, (corners[3].y - corners[0].y) * 0.5f * sx, 0};
      const Vector3 up{(corners[1].x - corners[0].x) * 0.5f * sy, (corners[1].y - corners[0].y) * 0.5f * sy, 0};
      corners = {Vector3{c.x - right.x - up.x, c.y - right.y - up.y, 0}, Vector3{c.x - right.x + up.x, c.y - right.y + up.y, 0},
                 Vector3{c.x + right.x + up.x, c.y + right.y + up.y, 0}, Vector3{c.x + right.x - up.x, c.y + right.y - up.y, 0}};
    }
  }
  if (!sprite) {
    Quad(corners, 0, 0, 1, 1, item.color, kTextured, 0, fill, fillCode, whiteTexture);
    return;
  }
  if (sprite->texture) {
    const GLuint tex = textureCache.Get(sprite->texture);
    const RectInt r = sprite->Region();
    const float tw = static_cast<float>(sprite->texture->Width());
    const float th = static_cast<float>(sprite->texture->Height());
    // Here v grows with the region's y, so the region's first row lands at the quad's bottom, the
    // reverse of the icon case below.
    Quad(corners, r.x / tw, r.y / th, r.XMax() / tw, r.YMax() / th, item.color, kTextured, 0, fill, fillCode, tex);
    return;
  }
  const float panel = PanelRadius(sprite->name);
  if (panel >= 0.0f) {
    // The radius is in canvas units, while the shader measures in pixels, hence the scale.
    Quad(corners, 0, 0, 1, 1, item.color, kRounded, panel * item.canvasScale, fill, fillCode, whiteTexture);
    return;
  }
  if (const auto icon = icons.Find(sprite->name)) {
    const float W = static_cast<float>(icons.Width());
    const float H = static_cast<float>(icons.Height());
    // Icon rows run top-down in the atlas, so the quad's bottom samples the cell's last row.
    Quad(corners, icon->x / W, (icon->y + icon->size) / H, (icon->x + icon->size) / W, icon->y / H, item.color,
         kTextured, 0, fill, fillCode, iconTexture);
    return;
  }
  // An unknown picture name still shows its rectangle, so layout mistakes stay visible.
  Quad(corners, 0, 0, 1, 1, item.color, kTextured, 0, fill, fillCode, whiteTexture);
}

void UiRenderer::DrawText(const UiDrawItem& item) {
  // Run colours are multiplied by the label's alpha, so a label at alpha 0 has nothing to show
  // whatever its runs say.
  if (item.runs == nullptr || item.runs->empty() || item.color.a <= 0.0f) return;
  const Vector3 origin = item.corners[0];
  const float w = Length(item.corners[0], item.corners[3]);
  const float h = Length(item.corners[0], item.corners[1]);
  if (w <= 0.0f || h <= 0.0f) return;
  // Unit vectors along the bottom and left edges. Layout works in an upright rectangle, and these
  // carry its positions onto the screen: turned a quarter counter-clockwise, ax is (0, 1) and ay
  // is (-1, 0).
  const Vector3 ax{(item.corners[3].x - origin.x) / w, (item.corners[3].y - origin.y) / w, 0};
  const Vector3 ay{(item.corners[1].x - origin.x) / h, (item.corners[1].y - origin.y) / h, 0};
  const TextLayoutResult layout = TextLayout::Layout(*glyphs, *item.runs, StyleFor(item), w, h, item.canvasScale);
  // Must follow Layout, which can add glyphs to the atlas, and come before the quads that sample
  // them.
  UploadGlyphs();
  const float inv = 1.0f / static_cast<float>(glyphs->Size());
  for (const LaidQuad& q : layout.quads) {
    const auto at = [&](float x, float y) {
      return Vector3{origin.x + ax.x * x + ay.x * y, origin.y + ax.y * x + ay.y * y, 0};
    };
    const std::array<Vector3, 4> corners{at(q.x, q.y), at(q.x, q.y + q.h), at(q.x + q.w, q.y + q.h), at(q.x + q.w, q.y)};
    if (!q.sprite.empty()) {
      // Reusing DrawImage lets an inline sprite name a panel or an icon as well. A different
      // texture splits the label's glyph batch at this point.
      UiDrawItem inline_;
      inline_.corners = corners;
      inline_.color = q.color;
      inline_.canvasScale = item.canvasScale;
      inline_.sprite = Sprite::Named(q.sprite);
      DrawImage(inline_);
      continue;
    }
    // Glyph bitmaps are stored top row first: the quad's top samples the bitmap's first row.
    Quad(corners, q.atlasX * inv, (q.atlasY + q.atlasH) * inv, (q.atlasX + q.atlasW) * inv, q.atlasY * inv, q.color, kGlyph,
         0, 1, 0, glyphTexture);
  }
}

void UiRenderer::Draw(const std::vector<UiDrawItem>& items, int width, int height) {
  const auto start = std::chrono::steady_clock::now();
  // The counters cover a single Draw, so they restart here.
  drawCalls = 0;
  quads = 0;
  glSeconds = 0.0;
  if (glyphs->Generation() != glyphGeneration) {
    glyphGeneration = glyphs->Generation();
  }
  UploadGlyphs();
  glViewport(0, 0, width, height);
  // Painting order alone decides what is on top, and quads mirrored by their corners must not be
  // culled.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own source factor so that blending keeps coverage: 0.5 over an opaque pixel
  // gives 0.5 + 0.5 = 1, where using source alpha for both would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program.Use();
  glUniform2f(program.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(program.Uniform("uTex"), 0);
  glBindVertexArray(vao);
  currentTexture = whiteTexture;
  for (const UiDrawItem& item : items) {
    if (item.kind == UiDrawItem::Kind::Image) DrawImage(item);
    else DrawText(item);
  }
  // The last batch has no texture change after it to send it; without this call it would wait in
  // the queue until the next frame.
  Flush();
  glBindVertexArray(0);
  // Depth testing and culling stay off on return, so a pass that needs them has to enable them
  // again.
  glDisable(GL_BLEND);
  totalSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace jw
