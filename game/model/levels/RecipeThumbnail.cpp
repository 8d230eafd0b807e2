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

struct PartView {
  jw::Bvh bvh;
  jw::Matrix4x4 worldToLocal;
  jw::Matrix4x4 normalToWorld;  // inverse transpose
  const std::vector<Vector3>* vertices = nullptr;
  const std::vector<uint32_t>* indices = nullptr;
  jw::Color color;
  jw::Bounds worldBounds;
  float minU = 0, maxU = 0, minV = 0, maxV = 0;  // picture rectangle, for skipping rays early
};

constexpr char kMagic[4] = {'J', 'W', 'T', 'C'};
constexpr size_t kHeader = sizeof kMagic + 4 + 8 + 4 + 4;  // magic, version, key, width, height

int ClampSize(int size) { return std::clamp(size, 8, 512); }

std::shared_ptr<jw::Texture2D> NewPicture(const ObjectRecipe& recipe, int size) {
  auto tex = jw::Texture2D::Create(size, size, jw::Color::Clear(), jw::TextureFormat::RGBA8);
  tex->SetName(recipe.id + "_Icon");
  tex->SetWrapMode(jw::TextureWrapMode::Clamp);
  return tex;
}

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
    if (index >= colours) return nullptr;
    out[i] = palette[index];
  }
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
  put(jw::BytesHash::Of(out.data(), out.size()));
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  jw::WriteFileReplacing(file, out);
}

}  // namespace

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
  std::vector<PartView> parts;
  jw::Bounds bounds;
  for (const PartRecipe& p : recipe.parts) {
    if (!p.mesh || p.mesh->TriangleCount() == 0) continue;
    const jw::Matrix4x4 toWorld = jw::Matrix4x4::TRS(p.position, jw::Quaternion::Euler(p.eulerAngles), p.scale);
    PartView view;
    view.bvh.Build(p.mesh->Vertices(), p.mesh->Triangles());
    view.worldToLocal = toWorld.Inverse();
    view.normalToWorld = view.worldToLocal.Transposed();
    view.vertices = &p.mesh->Vertices();
    view.indices = &p.mesh->Triangles();
    view.color = p.color;
    const jw::Bounds& b = p.mesh->GetBounds();
    for (int i = 0; i < 8; ++i) {
      view.worldBounds.Encapsulate(
          toWorld.MultiplyPoint3x4({(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z}));
    }
    bounds.Encapsulate(view.worldBounds);
    parts.push_back(std::move(view));
  }
  if (parts.empty()) return nullptr;

  // Three-quarter view from the front left and above (objects face +Z).
  const Vector3 forward = Vector3{0.62f, -0.42f, -0.66f}.Normalized();
  const Vector3 right = Vector3::Cross(Vector3::Up(), forward).Normalized();
  const Vector3 up = Vector3::Cross(forward, right);
  const Vector3 centre = bounds.Center();
  float extentX = 0.0f, extentY = 0.0f;
  for (int i = 0; i < 8; ++i) {
    const Vector3 c{(i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y, (i & 4) ? bounds.max.z : bounds.min.z};
    extentX = std::max(extentX, std::fabs(Vector3::Dot(c - centre, right)));
    extentY = std::max(extentY, std::fabs(Vector3::Dot(c - centre, up)));
  }
  const float half = std::max({extentX, extentY, 1.0e-3f}) * 1.08f;
  const float depth = (bounds.max - bounds.min).Magnitude() + 1.0f;
  for (PartView& part : parts) {
    const jw::Bounds& b = part.worldBounds;
    part.minU = part.minV = std::numeric_limits<float>::max();
    part.maxU = part.maxV = -std::numeric_limits<float>::max();
    for (int i = 0; i < 8; ++i) {
      const Vector3 c{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
      const float u = Vector3::Dot(c - centre, right) / half, v = Vector3::Dot(c - centre, up) / half;
      part.minU = std::min(part.minU, u);
      part.maxU = std::max(part.maxU, u);
      part.minV = std::min(part.minV, v);
      part.maxV = std::max(part.maxV, v);
    }
  }
  const Vector3 light = Vector3{-0.35f, 0.85f, -0.4f}.Normalized();

  // RGBA8, what the interface uploads anyway (rounded as the upload would round it).
  auto tex = NewPicture(recipe, size);
  auto pixels = tex->Pixels32();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      jw::Color sum = jw::Color::Clear();
      for (int s = 0; s < 4; ++s) {
        const float u = ((static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s & 1)) / static_cast<float>(size)) * 2.0f - 1.0f;
        const float v = ((static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s >> 1)) / static_cast<float>(size)) * 2.0f - 1.0f;
        const Vector3 origin = centre + right * (u * half) + up * (v * half) - forward * depth;
        float best = std::numeric_limits<float>::infinity();
        Vector3 normal{};
        jw::Color color{};
        for (const PartView& part : parts) {
          if (u < part.minU || u > part.maxU || v < part.minV || v > part.maxV) continue;
          const Vector3 o = part.worldToLocal.MultiplyPoint3x4(origin);
          const Vector3 d = part.worldToLocal.MultiplyVector(forward);
          jw::Bvh::Hit hit;
          if (!part.bvh.Raycast(o, d, best, hit)) continue;
          if (hit.t >= best) continue;
          best = hit.t;
          const auto& vs = *part.vertices;
          const auto& is = *part.indices;
          const size_t base = static_cast<size_t>(hit.triangleIndex) * 3;
          const Vector3 n = Vector3::Cross(vs[is[base + 1]] - vs[is[base]], vs[is[base + 2]] - vs[is[base]]);
          normal = part.normalToWorld.MultiplyVector(n).Normalized();
          if (Vector3::Dot(normal, forward) > 0.0f) normal = -normal;
          color = part.color;
        }
        if (best == std::numeric_limits<float>::infinity()) continue;
        const float lit = 0.45f + 0.55f * std::max(0.0f, Vector3::Dot(normal, light));
        sum = sum + jw::Color(color.r * lit, color.g * lit, color.b * lit, 1.0f);
      }
      // Straight (not premultiplied) colour with the covered share as alpha; row 0 is the
      // bottom of the picture (v = 0).
      const float a = sum.a * 0.25f;
      const jw::Color straight = a > 0.0f ? jw::Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a) : jw::Color::Clear();
      pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(size)] = jw::Color32::From(straight);
    }
  }
  tex->MarkAllDirty();
  return tex;
}

}  // namespace jetwash
