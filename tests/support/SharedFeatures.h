// Where a watertight ray test is put to the proof: the vertices and edges a mesh's triangles
// share. Triangles are matched by corner positions (meshes split vertices at UV seams), so an
// edge is shared when two or more triangles have it, and a vertex is closed when every edge
// around it is shared.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace jw::test {

struct SharedFeature {
  Vector3 point;   // a closed vertex, or the midpoint of a shared edge
  Vector3 normal;  // outward: the area-weighted normal of the triangles around it
  std::vector<Vector3> faces;  // unit normals of those triangles

  // True when a ray along -away enters the front of every triangle here at a clear angle, so
  // it cannot graze past the feature (a convex corner's rounding would then decide the hit).
  bool FacesAll(Vector3 away, float minCos) const {
    for (const Vector3& f : faces) {
      if (Vector3::Dot(away, f) < minCos) return false;
    }
    return true;
  }
};

inline std::vector<SharedFeature> SharedFeatures(std::span<const Vector3> vertices, std::span<const uint32_t> indices) {
  using Key = std::tuple<float, float, float>;
  const auto key = [](Vector3 v) { return Key{v.x, v.y, v.z}; };
  struct EdgeInfo {
    int triangles = 0;
    Vector3 normal{};
    std::vector<Vector3> faces;
  };
  std::map<std::pair<Key, Key>, EdgeInfo> edges;
  struct VertexInfo {
    Vector3 point{}, normal{};
    std::vector<Vector3> faces;
    bool open = false;
  };
  std::map<Key, VertexInfo> corners;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vector3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
    const Vector3 n = Vector3::Cross(b - a, c - a);
    const Vector3 tri[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      const Key p = key(tri[i]), q = key(tri[(i + 1) % 3]);
      EdgeInfo& info = edges[p < q ? std::pair{p, q} : std::pair{q, p}];
      ++info.triangles;
      info.normal += n;
      if (n.SqrMagnitude() > 0.0f) info.faces.push_back(n.Normalized());
      VertexInfo& v = corners[key(tri[i])];
      v.point = tri[i];
      v.normal += n;
      if (n.SqrMagnitude() > 0.0f) v.faces.push_back(n.Normalized());
    }
  }
  std::vector<SharedFeature> out;
  for (const auto& [e, info] : edges) {
    const Vector3 a{std::get<0>(e.first), std::get<1>(e.first), std::get<2>(e.first)};
    const Vector3 b{std::get<0>(e.second), std::get<1>(e.second), std::get<2>(e.second)};
    if (info.triangles < 2) {
      corners[e.first].open = true;
      corners[e.second].open = true;
      continue;
    }
    if (info.normal.SqrMagnitude() > 0.0f) out.push_back({(a + b) * 0.5f, info.normal.Normalized(), info.faces});
  }
  for (const auto& [k, v] : corners) {
    if (!v.open && v.normal.SqrMagnitude() > 0.0f) out.push_back({v.point, v.normal.Normalized(), v.faces});
  }
  return out;
}

}  // namespace jw::test
