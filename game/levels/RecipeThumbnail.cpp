/*
 * Draws a recipe in three passes. The first gives each part with triangles a ray-casting tree in
 * its own space and grows the common bounds. The second fits a square view to those bounds and
 * finds each part's rectangle in it. The third casts four parallel rays per pixel, keeps the
 * nearest hit across the parts, shades it and averages the samples.
 */
#include "game/levels/RecipeThumbnail.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Bvh.h"

namespace {

using jw::Vector3;

struct PartView {
  jw::Bvh bvh;
  jw::Matrix4x4 worldToLocal;
  jw::Matrix4x4 normalToWorld;  // inverse transpose
  // Borrowed from the recipe's mesh, so a view must not outlive the recipe.
  const std::vector<Vector3>* vertices = nullptr;
  const std::vector<uint32_t>* indices = nullptr;
  jw::Color color;
  jw::Bounds worldBounds;
  float minU = 0, maxU = 0, minV = 0, maxV = 0;  // picture rectangle, for skipping rays early
};

}  // namespace

std::shared_ptr<jw::Texture2D> RecipeThumbnail::Render(const ObjectRecipe& recipe, int size) {
  size = std::clamp(size, 8, 512);
  std::vector<PartView> parts;
  jw::Bounds bounds;
  for (const PartRecipe& p : recipe.parts) {
    if (!p.mesh || p.mesh->TriangleCount() == 0) continue;
    const jw::Matrix4x4 toWorld = jw::Matrix4x4::TRS(p.position, jw::Quaternion::Euler(p.eulerAngles), p.scale);
    PartView view;
    view.bvh.Build(p.mesh->Vertices(), p.mesh->Triangles());
    view.worldToLocal = toWorld.Inverse();
    // Normals need the inverse transpose to stay perpendicular under uneven scale: with scale (2,
    // 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before normalising.
    view.normalToWorld = view.worldToLocal.Transposed();
    view.vertices = &p.mesh->Vertices();
    view.indices = &p.mesh->Triangles();
    view.color = p.color;
    const jw::Bounds& b = p.mesh->GetBounds();
    // The bits of i pick the corner: 5 is max x, min y, max z. All eight are needed because a
    // rotated box can have its extremes at any of them.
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
  // The factor leaves a border: the widest extent lands at 1 / 1.08, about 0.93 of the way to the
  // edge. The floor keeps the later divisions by half away from zero.
  const float half = std::max({extentX, extentY, 1.0e-3f}) * 1.08f;
  // The box reaches at most half its diagonal from the centre, so starting a full diagonal plus 1
  // back puts every ray origin in front of all parts.
  const float depth = (bounds.max - bounds.min).Magnitude() + 1.0f;
  for (PartView& part : parts) {
    const jw::Bounds& b = part.worldBounds;
    part.minU = part.minV = std::numeric_limits<float>::max();
    part.maxU = part.maxV = -std::numeric_limits<float>::max();
    for (int i = 0; i < 8; ++i) {
      const Vector3 c{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
      // In picture units, where -1 and 1 are the edges, the same scale as the sample coordinates
      // below.
      const float u = Vector3::Dot(c - centre, right) / half, v = Vector3::Dot(c - centre, up) / half;
      part.minU = std::min(part.minU, u);
      part.maxU = std::max(part.maxU, u);
      part.minV = std::min(part.minV, v);
      part.maxV = std::max(part.maxV, v);
    }
  }
  const Vector3 light = Vector3{-0.35f, 0.85f, -0.4f}.Normalized();

  // RGBA8, what the interface uploads anyway (rounded as the upload would round it).
  auto tex = jw::Texture2D::Create(size, size, jw::Color::Clear(), jw::TextureFormat::RGBA8);
  tex->SetName(recipe.id + "_Icon");
  tex->SetWrapMode(jw::TextureWrapMode::Clamp);
  auto pixels = tex->Pixels32();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      jw::Color sum = jw::Color::Clear();
      for (int s = 0; s < 4; ++s) {
        // Samples sit at a quarter and three quarters of the pixel: at size 8, pixel 0 gives u =
        // -0.9375 and -0.8125.
        const float u = ((static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s & 1)) / static_cast<float>(size)) * 2.0f - 1.0f;
        const float v = ((static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s >> 1)) / static_cast<float>(size)) * 2.0f - 1.0f;
        const Vector3 origin = centre + right * (u * half) + up * (v * half) - forward * depth;
        float best = std::numeric_limits<float>::infinity();
        Vector3 normal{};
        jw::Color color{};
        for (const PartView& part : parts) {
          // The rectangle encloses the part's projected box, so skipping here cannot lose a hit.
          if (u < part.minU || u > part.maxU || v < part.minV || v > part.maxV) continue;
          const Vector3 o = part.worldToLocal.MultiplyPoint3x4(origin);
          // Left unnormalised on purpose: its length carries the part's scale, so hit.t measures
          // world distance and can be compared between parts scaled differently.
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
          // Turned towards the viewer, so triangle winding or a mirrored scale does not change the
          // shading.
          if (Vector3::Dot(normal, forward) > 0.0f) normal = -normal;
          color = part.color;
        }
        if (best == std::numeric_limits<float>::infinity()) continue;
        // Ranges from 0.45 for a face turned away from the light to 1.0 for one facing it
        // squarely.
        const float lit = 0.45f + 0.55f * std::max(0.0f, Vector3::Dot(normal, light));
        // Each hit adds 1 to alpha, so sum.a is the number of samples that hit.
        sum = sum + jw::Color(color.r * lit, color.g * lit, color.b * lit, 1.0f);
      }
      // Straight (not premultiplied) colour with the covered share as alpha; row 0 is the
      // bottom of the picture (v = 0).
      const float a = sum.a * 0.25f;
      // With 3 of 4 samples hit, the colour is divided by 3 and alpha is 0.75, so edges do not
      // darken towards the clear background.
      const jw::Color straight = a > 0.0f ? jw::Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a) : jw::Color::Clear();
      pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(size)] = jw::Color32::From(straight);
    }
  }
  tex->MarkAllDirty();
  return tex;
}
