/*
 * Ray casts meshes into a small picture on the CPU and keeps finished icons as palette files. The
 * Render overload with a folder derives a key, tries ReadPicture, and on a miss calls the plain
 * Render and hands the result to WritePicture. Plain Render places the parts in the world, fits an
 * orthographic view around their common box and leaves the pixels to Draw, which other callers can
 * use with their own view and dirt masks. ReadPicture and WritePicture share one byte layout and
 * must change together, along with kVersion.
 */
#include "game/model/levels/RecipeThumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/BytesHash.h"
#include "engine/core/FileBytes.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Bvh.h"

namespace jetwash {

namespace {

using jw::Vector3;

// What Draw prepares once per surface before the pixel loop. The pointers borrow from the caller's
// mesh and mask, so those must outlive the Draw call.
struct PartView {
  jw::Bvh bvh;
  jw::Matrix4x4 worldToLocal;
  jw::Matrix4x4 normalToWorld;  // inverse transpose
  const std::vector<Vector3>* vertices = nullptr;
  const std::vector<uint32_t>* indices = nullptr;
  const std::vector<jw::Vector2>* uv = nullptr;
  jw::Color color;
  const jw::Texture2D* mask = nullptr;
  jw::Color dirtColor;
  jw::Bounds worldBounds;
  float minU = 0, maxU = 0, minV = 0, maxV = 0;  // picture rectangle, for skipping rays early
};

constexpr char kMagic[4] = {'J', 'W', 'T', 'C'};
// 24 bytes. The fixed offsets 4, 8, 16 and 20 in ReadPicture follow from this order, and the
// colour count comes straight after.
constexpr size_t kHeader = sizeof kMagic + 4 + 8 + 4 + 4;  // magic, version, key, width, height

// Boxes the eight transformed corners of the mesh's own box; bits 0, 1 and 2 of i pick max or min
// for x, y and z, so i = 5 is max x, min y, max z. For a turned part the result can be looser than
// the mesh, but still encloses it.
jw::Bounds WorldBoundsOf(const RecipeThumbnail::Surface& s) {
  jw::Bounds out;
  const jw::Bounds& b = s.mesh->GetBounds();
  for (int i = 0; i < 8; ++i) {
    out.Encapsulate(s.toWorld.MultiplyPoint3x4({(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z}));
  }
  return out;
}

// Key and both Render overloads go through this, so sizes 512 and 1000 share one key and one file.
int ClampSize(int size) { return std::clamp(size, 8, 512); }

std::shared_ptr<jw::Texture2D> NewPicture(const ObjectRecipe& recipe, int size) {
  auto tex = jw::Texture2D::Create(size, size, jw::Color::Clear(), jw::TextureFormat::RGBA8);
  tex->SetName(recipe.id + "_Icon");
  tex->SetWrapMode(jw::TextureWrapMode::Clamp);
  return tex;
}

// The same test by which Render skips parts. It spares the cached path a hash and a file lookup
// for a recipe that draws nothing.
bool HasPicture(const ObjectRecipe& recipe) {
  return std::any_of(recipe.parts.begin(), recipe.parts.end(),
                     [](const PartRecipe& p) { return p.mesh && p.mesh->TriangleCount() != 0; });
}

// A file holds the picture's distinct colours (a few hundred: flat lit faces, a clear
// background, soft edges) and one 16-bit index per pixel: the exact pixels in about half the
// room, which the page downloads and unpacks before it starts.
std::shared_ptr<jw::Texture2D> ReadPicture(const ObjectRecipe& recipe, const std::filesystem::path& file, uint64_t key,
                                           int size) {
  const std::optional<std::string> bytes = jw::ReadFileBytes(file);
  const size_t pixels = static_cast<size_t>(size) * static_cast<size_t>(size);
  // The smallest size that holds the header, the colour count and the checksum, so the
  // fixed-offset reads below stay inside the file.
  if (!bytes || bytes->size() < kHeader + 4 + 8) return nullptr;
  const char* in = bytes->data();
  uint64_t stored = 0;
  std::memcpy(&stored, in + bytes->size() - 8, 8);
  if (std::memcmp(in, kMagic, sizeof kMagic) != 0 || stored != jw::BytesHash::Of(in, bytes->size() - 8)) return nullptr;
  uint32_t version = 0, width = 0, height = 0, colours = 0;
  uint64_t fileKey = 0;
  std::memcpy(&version, in + 4, 4);
  std::memcpy(&fileKey, in + 8, 8);
  std::memcpy(&width, in + 16, 4);
  std::memcpy(&height, in + 20, 4);
  std::memcpy(&colours, in + kHeader, 4);
  // The size must match exactly, which lets the copies below go without further checks. With
  // four-byte colours, a 128 x 128 picture of 300 colours takes 24 + 4 + 1200 + 32768 + 8 = 34004
  // bytes. Each palette entry comes from at least one pixel, so more colours than pixels cannot be
  // right.
  if (version != RecipeThumbnail::kVersion || fileKey != key || width != static_cast<uint32_t>(size) ||
      height != static_cast<uint32_t>(size) || colours == 0 || colours > pixels ||
      bytes->size() != kHeader + 4 + colours * sizeof(jw::Color32) + pixels * 2 + 8) {
    return nullptr;
  }
  std::vector<jw::Color32> palette(colours);
  std::memcpy(palette.data(), in + kHeader + 4, colours * sizeof(jw::Color32));
  const char* indices = in + kHeader + 4 + colours * sizeof(jw::Color32);
  auto tex = NewPicture(recipe, size);
  const auto out = tex->Pixels32();
  for (size_t i = 0; i < pixels; ++i) {
    uint16_t index = 0;
    std::memcpy(&index, indices + i * 2, 2);
    // A matching checksum does not prove the indices fit the palette. The half-filled texture is
    // simply dropped and the caller draws afresh.
    if (index >= colours) return nullptr;
    out[i] = palette[index];
  }
  // The pixels were written directly through the span, so the texture has to be told they changed.
  tex->MarkAllDirty();
  return tex;
}

void WritePicture(const std::filesystem::path& folder, const std::filesystem::path& file, uint64_t key,
                  const jw::Texture2D& tex) {
  // Colours told apart by their bytes, so the file gives back exactly these pixels.
  std::map<uint32_t, uint16_t> seen;
  std::vector<jw::Color32> palette;
  std::vector<uint16_t> indices;
  for (const jw::Color32& c : tex.Pixels32()) {
    uint32_t bits = 0;
    std::memcpy(&bits, &c, sizeof c);
    // The next free palette slot is offered as the index; for a colour already seen, emplace
    // changes nothing and returns the first index. Pixels A A B A give the palette A, B and the
    // indices 0 0 1 0.
    const auto [it, added] = seen.emplace(bits, static_cast<uint16_t>(palette.size()));
    if (added) {
      if (palette.size() == 65536) return;  // not a picture this format keeps: drawn every time
      palette.push_back(c);
    }
    indices.push_back(it->second);
  }
  std::string out(kMagic, sizeof kMagic);
  const auto put = [&out](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(RecipeThumbnail::kVersion);
  put(key);
  put(static_cast<uint32_t>(tex.Width()));
  put(static_cast<uint32_t>(tex.Height()));
  put(static_cast<uint32_t>(palette.size()));
  out.append(reinterpret_cast<const char*>(palette.data()), palette.size() * sizeof(jw::Color32));
  out.append(reinterpret_cast<const char*>(indices.data()), indices.size() * sizeof(uint16_t));
  // The hash is computed before put appends it, so it covers everything except itself, as
  // ReadPicture expects.
  put(jw::BytesHash::Of(out.data(), out.size()));
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  jw::WriteFileReplacing(file, out);
}

}  // namespace

// Normals and texture coordinates are left out because icons do not depend on them: Draw takes
// normals from the triangles, and Render sets no mask. If either changes, it must be hashed here.
// The recipe's id is not hashed either; it only names the texture, and ReadPicture sets that name
// anew.
uint64_t RecipeThumbnail::Key(const ObjectRecipe& recipe, int size) {
  jw::BytesHash f;
  f.Value(kVersion);
  f.Value(ClampSize(size));
  for (const PartRecipe& p : recipe.parts) {
    f.Value(p.position);
    f.Value(p.eulerAngles);
    f.Value(p.scale);
    f.Value(p.color);
    if (!p.mesh) {
      // The 0 or 1 marker keeps a part without a mesh distinct from one whose mesh data follows.
      f.Value(uint8_t{0});
      continue;
    }
    f.Value(uint8_t{1});
    f.Span(p.mesh->Vertices());
    f.Span(p.mesh->Triangles());
  }
  return f.h;
}

std::filesystem::path RecipeThumbnail::FileFor(const std::filesystem::path& cacheFolder, uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof name, "icon-%016llx.bin", static_cast<unsigned long long>(key));
  return cacheFolder / name;
}

std::shared_ptr<jw::Texture2D> RecipeThumbnail::Render(const ObjectRecipe& recipe, const std::filesystem::path& cacheFolder,
                                                       int size) {
  // Clamped before anything else, so the size ReadPicture compares with the file is the size that
  // was drawn.
  size = ClampSize(size);
  if (cacheFolder.empty() || !HasPicture(recipe)) return Render(recipe, size);
  const uint64_t key = Key(recipe, size);
  const std::filesystem::path file = FileFor(cacheFolder, key);
  if (auto kept = ReadPicture(recipe, file, key, size)) return kept;
  auto drawn = Render(recipe, size);
  if (drawn) WritePicture(cacheFolder, file, key, *drawn);
  return drawn;
}

std::shared_ptr<jw::Texture2D> RecipeThumbnail::Render(const ObjectRecipe& recipe, int size) {
  size = ClampSize(size);
  std::vector<Surface> surfaces;
  jw::Bounds bounds;
  for (const PartRecipe& p : recipe.parts) {
    // Parts without triangles must not widen the bounds, or the visible ones would shrink in the
    // frame.
    if (!p.mesh || p.mesh->TriangleCount() == 0) continue;
    Surface surface;
    surface.mesh = p.mesh.get();
    surface.toWorld = jw::Matrix4x4::TRS(p.position, jw::Quaternion::Euler(p.eulerAngles), p.scale);
    surface.color = p.color;
    bounds.Encapsulate(WorldBoundsOf(surface));
    surfaces.push_back(surface);
  }
  if (surfaces.empty()) return nullptr;

  // Three-quarter view from the front left and above (objects face +Z).
  View view;
  view.forward = Vector3{0.62f, -0.42f, -0.66f}.Normalized();
  // Works because forward is not vertical; along the world's up axis this cross product would be
  // zero.
  const Vector3 right = Vector3::Cross(Vector3::Up(), view.forward).Normalized();
  view.up = Vector3::Cross(view.forward, right);
  view.centre = bounds.Center();
  float extentX = 0.0f, extentY = 0.0f;
  // Measures how far the box's corners lie from the centre along the picture's two axes. The
  // farthest one on each axis sets the half extent.
  for (int i = 0; i < 8; ++i) {
    const Vector3 c{(i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y, (i & 4) ? bounds.max.z : bounds.min.z};
    extentX = std::max(extentX, std::fabs(Vector3::Dot(c - view.centre, right)));
    extentY = std::max(extentY, std::fabs(Vector3::Dot(c - view.centre, view.up)));
  }
  // The picture is square, so the larger extent decides, plus 8 percent margin. The small floor
  // keeps the divisions by halfHeight finite when the bounds shrink to a point.
  view.halfHeight = std::max({extentX, extentY, 1.0e-3f}) * 1.08f;
  // Rays start this far behind the centre. The box reaches at most half its diagonal from there,
  // so a full diagonal plus one puts every start in front of the object.
  view.depth = (bounds.max - bounds.min).Magnitude() + 1.0f;
  auto tex = NewPicture(recipe, size);
  Draw(surfaces, view, *tex, {0, 0, size, size}, 2);
  return tex;
}

void RecipeThumbnail::Draw(std::span<const Surface> surfaces, const View& view, jw::Texture2D& into, jw::RectInt area, int samples) {
  // The view is fitted to the clipped area, not to the one asked for, so an area hanging over the
  // edge is reframed and not cut off.
  area = jw::RectInt::Intersect(area, {0, 0, into.Width(), into.Height()});
  if (area.IsEmpty() || into.Format() != jw::TextureFormat::RGBA8) return;
  samples = std::clamp(samples, 1, 4);
  const Vector3 forward = view.forward.Normalized();
  // view.up need not be at right angles to forward, since the true up is rebuilt from the two
  // cross products. It must not be parallel to forward, which would leave right without a
  // direction.
  const Vector3 right = Vector3::Cross(view.up, forward).Normalized();
  const Vector3 up = Vector3::Cross(forward, right);
  const float aspect = static_cast<float>(area.width) / static_cast<float>(area.height);
  // Half the field of view in radians: 40 degrees gives tan 20 = 0.364. It scales the short side,
  // so in an area taller than wide the angle applies to the width.
  const float tanHalf = std::tan(view.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  // Where a world point lands on the picture, -1..1 on the short side's scale; false behind the eye.
  const auto project = [&](Vector3 c, float& u, float& v) {
    if (!view.perspective) {
      u = Vector3::Dot(c - view.centre, right) / view.halfHeight;
      v = Vector3::Dot(c - view.centre, up) / view.halfHeight;
      return true;
    }
    const float z = Vector3::Dot(c - view.eye, forward);
    // At or behind the eye the division would blow up or mirror the point, so the caller gives up
    // on a rectangle.
    if (z <= 1.0e-4f) return false;
    u = Vector3::Dot(c - view.eye, right) / (z * tanHalf);
    v = Vector3::Dot(c - view.eye, up) / (z * tanHalf);
    return true;
  };
  std::vector<PartView> parts;
  for (const Surface& s : surfaces) {
    if (s.mesh == nullptr || s.mesh->TriangleCount() == 0) continue;
    PartView part;
    part.bvh.Build(s.mesh->Vertices(), s.mesh->Triangles());
    part.worldToLocal = s.toWorld.Inverse();
    // Transposing the inverse keeps normals at right angles to their faces under uneven scale,
    // where toWorld itself would tilt them.
    part.normalToWorld = part.worldToLocal.Transposed();
    part.vertices = &s.mesh->Vertices();
    part.indices = &s.mesh->Triangles();
    part.uv = &s.mesh->Uv();
    part.color = s.color;
    // A mask of another format or without width is treated as no mask, so the surface shows its
    // plain colour.
    part.mask = s.mask != nullptr && s.mask->Format() == jw::TextureFormat::RGBA8 && s.mask->Width() > 0 ? s.mask : nullptr;
    part.dirtColor = s.dirtColor;
    part.worldBounds = WorldBoundsOf(s);
    const jw::Bounds& b = part.worldBounds;
    // Starts inside out, so the first projected corner sets all four limits.
    part.minU = part.minV = std::numeric_limits<float>::max();
    part.maxU = part.maxV = -std::numeric_limits<float>::max();
    for (int i = 0; i < 8; ++i) {
      const Vector3 c{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
      float u = 0.0f, v = 0.0f;
      if (!project(c, u, v)) {  // reaches behind the eye: no early skip
        part.minU = part.minV = -std::numeric_limits<float>::max();
        part.maxU = part.maxV = std::numeric_limits<float>::max();
        break;
      }
      part.minU = std::min(part.minU, u);
      part.maxU = std::max(part.maxU, u);
      part.minV = std::min(part.minV, v);
      part.maxV = std::max(part.maxV, v);
    }
    parts.push_back(std::move(part));
  }
  const Vector3 light = Vector3{-0.35f, 0.85f, -0.4f}.Normalized();
  const float width = static_cast<float>(area.width), height = static_cast<float>(area.height);
  // Samples sit at the centres of a grid within the pixel: with samples = 2 the offsets are 0.25
  // and 0.75 on each axis.
  const float step = 1.0f / static_cast<float>(samples);
  auto pixels = into.Pixels32();
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      jw::Color sum = jw::Color::Clear();
      for (int s = 0; s < samples * samples; ++s) {
        // The short side spans -1..1 (a square picture: both).
        float u = ((static_cast<float>(x) + step * (0.5f + static_cast<float>(s % samples))) / width) * 2.0f - 1.0f;
        float v = ((static_cast<float>(y) + step * (0.5f + static_cast<float>(s / samples))) / height) * 2.0f - 1.0f;
        // In a 200 x 100 area u runs from -2 to 2 and v from -1 to 1; in a 100 x 200 area it is
        // the other way round. Objects therefore keep their proportions.
        if (aspect > 1.0f) u *= aspect;
        else v /= aspect;
        Vector3 origin, direction;
        if (view.perspective) {
          origin = view.eye;
          direction = (forward + right * (u * tanHalf) + up * (v * tanHalf)).Normalized();
        } else {
          // The counterpart of project: both must use the same u and v, or the rectangle test
          // below would skip parts that the ray hits.
          origin = view.centre + right * (u * view.halfHeight) + up * (v * view.halfHeight) - forward * view.depth;
          direction = forward;
        }
        // Nearest hit so far across all parts; still infinite after the loop means the ray met
        // nothing.
        float best = std::numeric_limits<float>::infinity();
        Vector3 normal{};
        jw::Color color{};
        for (const PartView& part : parts) {
          if (u < part.minU || u > part.maxU || v < part.minV || v > part.maxV) continue;
          const Vector3 o = part.worldToLocal.MultiplyPoint3x4(origin);
          // Left at its transformed length on purpose: with a part scaled by 2, d is 0.5 long and
          // t still counts world distance. Normalizing it would make t incomparable between parts.
          const Vector3 d = part.worldToLocal.MultiplyVector(direction);
          jw::Bvh::Hit hit;
          if (!part.bvh.Raycast(o, d, best, hit)) continue;
          if (hit.t >= best) continue;
          best = hit.t;
          const auto& vs = *part.vertices;
          const auto& is = *part.indices;
          const size_t base = static_cast<size_t>(hit.triangleIndex) * 3;
          const Vector3 n = Vector3::Cross(vs[is[base + 1]] - vs[is[base]], vs[is[base + 2]] - vs[is[base]]);
          normal = part.normalToWorld.MultiplyVector(n).Normalized();
          // Turned towards the viewer, so a triangle's winding, or a mirroring scale, does not
          // decide how it is lit.
          if (Vector3::Dot(normal, direction) > 0.0f) normal = -normal;
          color = part.color;
          if (part.mask != nullptr && part.uv->size() == vs.size()) {
            const auto& uv = *part.uv;
            // hit.u and hit.v weigh the triangle's second and third corners; the first gets what
            // is left of 1.
            const float w0 = 1.0f - hit.u - hit.v;
            const float tu = uv[is[base]].x * w0 + uv[is[base + 1]].x * hit.u + uv[is[base + 2]].x * hit.v;
            const float tv = uv[is[base]].y * w0 + uv[is[base + 1]].y * hit.u + uv[is[base + 2]].y * hit.v;
            const int mw = part.mask->Width(), mh = part.mask->Height();
            // A coordinate of exactly 1 on a 64-pixel mask gives 64, which the clamp brings back
            // to 63. Coordinates outside 0..1 take the edge pixel.
            const int px = std::clamp(static_cast<int>(tu * static_cast<float>(mw)), 0, mw - 1);
            const int py = std::clamp(static_cast<int>(tv * static_cast<float>(mh)), 0, mh - 1);
            const float dirt = static_cast<float>(part.mask->Pixels32()[static_cast<size_t>(px) + static_cast<size_t>(py) * static_cast<size_t>(mw)].r) / 255.0f;
            // Grime is darker than most paints and leans to the dirt's colour.
            const jw::Color grime = (jw::Color(color.r * 0.3f, color.g * 0.3f, color.b * 0.3f, 1.0f) * 0.45f + part.dirtColor * 0.55f) * 0.8f;
            // Blends from paint to grime by the mask's red: 0 keeps the paint, 255 gives full
            // grime. White paint with the default dirt colour ends at red (0.3 * 0.45 + 0.34 *
            // 0.55) * 0.8 = 0.258, before lighting.
            color = jw::Color(color.r + (grime.r - color.r) * dirt, color.g + (grime.g - color.g) * dirt, color.b + (grime.b - color.b) * dirt, 1.0f);
          }
        }
        if (best == std::numeric_limits<float>::infinity()) continue;
        // Faces turned away from the light keep 0.45 of their colour; one facing it squarely gets
        // all of it.
        const float lit = 0.45f + 0.55f * std::max(0.0f, Vector3::Dot(normal, light));
        sum = sum + jw::Color(color.r * lit, color.g * lit, color.b * lit, 1.0f);
      }
      // Straight (not premultiplied) colour with the covered share as alpha; row 0 is the
      // bottom of the picture (v = -1).
      const float a = sum.a / static_cast<float>(samples * samples);
      // Dividing by the hits and not by all samples keeps edges from darkening: three hits of red
      // 0.8 out of four give red 0.8 with alpha 0.75. A pixel without hits is overwritten with
      // clear, whatever it held before.
      const jw::Color straight = a > 0.0f ? jw::Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a) : jw::Color::Clear();
      // Rows are as wide as the whole texture, not the area, so a picture can be drawn beside
      // others.
      pixels[static_cast<size_t>(area.x + x) + static_cast<size_t>(area.y + y) * static_cast<size_t>(into.Width())] = jw::Color32::From(straight);
    }
  }
  into.MarkDirty(area.x, area.y, area.width, area.height);
}

}  // namespace jetwash
