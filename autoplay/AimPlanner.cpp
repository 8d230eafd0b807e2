/*
 * Decides which dirty texel of a level's parts to spray next and where to stand for it. Reset
 * turns the parts' textures into world-space spots and files them in a grid, so it has to run
 * first. PlanNewStand then picks a part, a spot that can be seen and a standing point, and lays
 * the path there; NextAfterCleaned and GiveUpCurrent move the aim on from that stand until it has
 * no more to offer. Spots are named by their index in one growing list, which the per-part lists
 * and the grid cells share.
 */
#include "autoplay/AimPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autoplay/AimMath.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/cleaning/WatersprayController.h"

namespace autoplay {
namespace {

// Clearance kept between the walking body and the object's footprint, metres.
constexpr float kClearance = 0.3f;
// Counted per part from Reset on. Once they are used up, a part with no spot left to try is passed
// over even if it still has dirt.
constexpr int kRefineRounds = 4;
// Checked before each attempt in PlanNewStand, not inside one. FindStand may try 42 places at two
// rays each, so a single attempt can run well past this number.
constexpr int kRayBudget = 160;  // ray casts a frame may spend on planning (about 0.2 ms)
constexpr float kCell = 0.2f;  // metres per side of the spot grid's cells
constexpr int kGiveUpsPerStand = 3;  // spots given up in a row before the bot walks on

}  // namespace

// The order matters: the bounds give the footprint and the grid, and spacing, grid sizes and the
// emptied lists must be in place before AddSpots files the first spot through CellOf.
void AimPlanner::Reset(LevelItem& item, const Cleaning& hose, const PlayerMovement& player, uint64_t seed, float reach) {
  level = &item;
  random.Seed(seed);
  parts.clear();
  spots.clear();
  spotsOfPart.clear();
  jw::Bounds bounds;
  for (const auto& handle : item.levelItemParts) {
    LevelItemPart* part = handle.Get();
    if (part == nullptr) continue;
    const auto* rend = part->GetComponent<jw::MeshRenderer>();
    if (rend != nullptr) bounds.Encapsulate(rend->WorldBounds());
    // Null handles are left out, so an index into parts need not match one into levelItemParts. A
    // part without a renderer is kept, though AddSpots makes no spots for it.
    parts.emplace_back(part);
  }
  // With no renderer bounds to go by, the item's own position stands in, so the footprint and the
  // grid below still get usable numbers.
  if (bounds.IsEmpty()) bounds = jw::Bounds(item.GetTransform().Position(), item.GetTransform().Position());
  obstacleMinX = bounds.min.x - kClearance;
  obstacleMaxX = bounds.max.x + kClearance;
  obstacleMinZ = bounds.min.z - kClearance;
  obstacleMaxZ = bounds.max.z + kClearance;
  // The body has to be resting on the level's floor when Reset runs: eye heights, standing points
  // and the ground check are all measured from this value.
  floorY = player.Body()->Position().y - kBodyAboveFloor;

  // The head may tilt angleLimit either way of the level's start pitch; keep a little margin.
  float start = player.initialHeadEulerAngles.x;
  // Brings the angle to the signed form PitchOf returns. A start of 350 becomes -10, and with an
  // angleLimit of 60 the range is then -68 to 48.
  if (start > 180.0f) start -= 360.0f;
  pitchMin = start - player.angleLimit + 2.0f;
  pitchMax = start + player.angleLimit - 2.0f;

  // The shorter of the caller's reach and the spray's own limit. CanSee refuses spots beyond it,
  // and FindStand caps its furthest distance with it.
  maxReach = reach;
  if (const auto* spray = jw::FindObjectOfType<WatersprayController>()) maxReach = std::min(maxReach, spray->maxDistance);

  // Spots half a footprint apart, so neighbouring footprints overlap.
  const int footprint = static_cast<int>(hose.Multipler() * static_cast<float>(std::min(hose.StartHoseWidth(), hose.StartHoseHeight())));
  // The narrower side counts, so that neighbours overlap along both axes: a multiplier of 2 with a
  // 20 by 8 hose gives a footprint of 16 and a spacing of 8 texels.
  spacing = std::max(2, footprint / 2);

  gridOrigin = bounds.min;
  // The extra cell takes points lying exactly on the far face: a box 1 m wide gets 6 cells, and a
  // point at 1.0 m falls in cell 5.
  gridX = std::max(1, static_cast<int>(std::ceil(bounds.Size().x / kCell)) + 1);
  gridY = std::max(1, static_cast<int>(std::ceil(bounds.Size().y / kCell)) + 1);
  gridZ = std::max(1, static_cast<int>(std::ceil(bounds.Size().z / kCell)) + 1);
  cells.assign(static_cast<size_t>(gridX) * static_cast<size_t>(gridY) * static_cast<size_t>(gridZ), {});
  spotsOfPart.assign(parts.size(), {});
  refineRounds.assign(parts.size(), 0);
  // The first pass lays spots on clean and dirty texels alike; SpotDirty sorts them out when one
  // is wanted.
  for (size_t pi = 0; pi < parts.size(); ++pi) AddSpots(pi, spacing, false);
  current = -1;
  path.clear();
}

// Walks the texels under each triangle's UV chart and keeps at most one spot per block of cell by
// cell texels, returning how many it added. The blocks are remembered for this call only, so a
// later dirty-only pass can lay new spots on dirt whose earlier spots were given up, which gives
// that dirt another chance.
int AimPlanner::AddSpots(size_t pi, int cell, bool onlyDirty) {
  LevelItemPart* part = parts[pi].Get();
  if (part == nullptr) return 0;
  const auto* rend = part->GetComponent<jw::MeshRenderer>();
  if (rend == nullptr || !rend->GetMesh() || part->textureWidth <= 0 || part->textureHeight <= 0) return 0;
  const jw::Mesh& mesh = *rend->GetMesh();
  const auto& tri = mesh.Triangles();
  const auto& uv = mesh.Uv();
  const auto& v = mesh.Vertices();
  // The corners index both arrays, so a mesh without a UV for each vertex would be read out of
  // bounds below.
  if (uv.size() != v.size()) return 0;
  const jw::Transform& t = part->GetTransform();
  const int w = part->textureWidth, hgt = part->textureHeight;
  // The grid pass looks only at texels on multiples of cell. The dirty-only pass looks at each
  // texel, since the dirt left over lies between those, but still keeps one spot per block.
  const int stride = onlyDirty ? 1 : cell;
  const int cellsX = (w + cell - 1) / cell;
  std::vector<uint8_t> taken(static_cast<size_t>(cellsX) * static_cast<size_t>((hgt + cell - 1) / cell), 0);
  int added = 0;
  for (size_t k = 0; k + 2 < tri.size(); k += 3) {
    const jw::Vector2 a = uv[tri[k]], b = uv[tri[k + 1]], c = uv[tri[k + 2]];
    // Points and normals are stored in world space as they are now, so the spots hold only as long
    // as the part stays where it is.
    const jw::Vector3 A = t.TransformPoint(v[tri[k]]), B = t.TransformPoint(v[tri[k + 1]]), C = t.TransformPoint(v[tri[k + 2]]);
    const jw::Vector3 n = jw::Vector3::Cross(B - A, C - A).Normalized();
    // Twice the signed area of the chart. A chart squeezed to a line or a point covers no texel
    // centre and would divide by zero below.
    const float den = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::fabs(den) < 1e-12f) continue;
    // Pixels on the stride's grid whose centre lies inside the triangle's chart.
    const auto first = [&](float lo, int size) {
      const int p0 = std::max(0, static_cast<int>(std::floor(lo * static_cast<float>(size))));
      // Rounds up to the next multiple of the stride: 0.1 of a 128-texel side is texel 12, which
      // with a stride of 8 starts the walk at 16.
      return ((p0 + stride - 1) / stride) * stride;
    };
    // A UV of exactly 1 would give texel w, one past the edge. Charts reaching outside 0 to 1 are
    // cut off here, not wrapped round.
    const int x1 = std::min(w - 1, static_cast<int>(std::max({a.x, b.x, c.x}) * static_cast<float>(w)));
    const int y1 = std::min(hgt - 1, static_cast<int>(std::max({a.y, b.y, c.y}) * static_cast<float>(hgt)));
    for (int y = first(std::min({a.y, b.y, c.y}), hgt); y <= y1; y += stride) {
      for (int x = first(std::min({a.x, b.x, c.x}), w); x <= x1; x += stride) {
        const size_t cellIndex = static_cast<size_t>(x / cell) + static_cast<size_t>(y / cell) * static_cast<size_t>(cellsX);
        if (taken[cellIndex] != 0) continue;
        if (onlyDirty && part->IsPixelCleaned(x, y)) continue;
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
        const float vv = (static_cast<float>(y) + 0.5f) / static_cast<float>(hgt);
        // Weights of the corners a, b and c at the texel's centre. They add up to 1, and a
        // negative one puts the centre outside the triangle. For the chart (0,0), (1,0), (0,1) the
        // point (0.25, 0.25) gives 0.5, 0.25 and 0.25. The same weights on A, B and C give the
        // world point.
        const float l0 = ((b.y - c.y) * (u - c.x) + (c.x - b.x) * (vv - c.y)) / den;
        const float l1 = ((c.y - a.y) * (u - c.x) + (a.x - c.x) * (vv - c.y)) / den;
        const float l2 = 1.0f - l0 - l1;
        if (l0 < 0.0f || l1 < 0.0f || l2 < 0.0f) continue;
        // Claimed only once a texel has passed the tests, so a block shared by two charts stays
        // open to the second when the first has no texel centre in it.
        taken[cellIndex] = 1;
        Spot s;
        s.part = static_cast<int>(pi);
        s.px = x;
        s.py = y;
        s.point = A * l0 + B * l1 + C * l2;
        s.normal = n;
        // Both lists take the index the spot is about to get, so they have to be filled before
        // spots grows.
        spotsOfPart[pi].push_back(static_cast<int>(spots.size()));
        cells[CellOf(s.point)].push_back(static_cast<int>(spots.size()));
        spots.push_back(s);
        ++added;
      }
    }
  }
  return added;
}

// Ignores blockedStand on purpose: that mark counts for one standing point, and this is asked when
// a new one is being looked for.
bool AimPlanner::HasCandidates(size_t pi) const {
  return std::any_of(spotsOfPart[pi].begin(), spotsOfPart[pi].end(), [&](int i) {
    return !spots[static_cast<size_t>(i)].unreachable && SpotDirty(spots[static_cast<size_t>(i)]);
  });
}

// Asks the parts themselves, not the spots, so dirt that no spot covers still keeps the level
// open. A level item that is gone counts as not done.
bool AimPlanner::LevelDone() const {
  const LevelItem* item = level.Get();
  if (item == nullptr) return false;
  for (const auto& h : item->levelItemParts) {
    if (const LevelItemPart* part = h.Get(); part != nullptr && !part->Cleaned()) return false;
  }
  return true;
}

// One texel speaks for the spot. When the part as a whole counts as cleaned, its remaining dirty
// texels no longer matter.
bool AimPlanner::SpotDirty(const Spot& s) const {
  const LevelItemPart* part = parts[static_cast<size_t>(s.part)].Get();
  return part != nullptr && !part->Cleaned() && !part->IsPixelCleaned(s.px, s.py);
}

bool AimPlanner::Hidden(const Spot& s) {
  // Facing down below the lowest eye, or facing another surface a hand's width away (a door
  // over the body, the bonnet over its frame): no standing point will see it.
  if (s.normal.y < -0.3f && s.point.y < EyeHeight(true)) return true;
  ++raysThisFrame;
  jw::RaycastHit hit;
  // Starts 3 mm off the surface so as not to meet the spot's own face; whatever lies within the
  // next 12 cm counts as covering it.
  return jw::Physics::Raycast(s.point + s.normal * 0.003f, s.normal, 0.12f, jw::Physics::DefaultRaycastLayers, hit);
}

// The distance and tilt tests come first because they cost no ray. Heading is not limited here,
// only the head's pitch.
bool AimPlanner::CanSee(const Spot& s, jw::Vector3 eye) {
  const jw::Vector3 d = s.point - eye;
  const float distance = d.Magnitude();
  if (distance > maxReach || distance < 0.2f) return false;
  const float pitch = PitchOf(d);
  if (pitch < pitchMin || pitch > pitchMax) return false;
  jw::RaycastHit hit;
  ++raysThisFrame;
  // The extra half metre keeps the surface at the spot within the ray's length despite rounding.
  if (!jw::Physics::Raycast(eye, d, distance + 0.5f, jw::Physics::DefaultRaycastLayers, hit)) return false;
  const LevelItemPart* part = parts[static_cast<size_t>(s.part)].Get();
  if (hit.collider == nullptr || hit.collider->GetComponent<LevelItemPart>() != part) return false;
  const int hx = static_cast<int>(hit.textureCoord.x * static_cast<float>(part->textureWidth));
  const int hy = static_cast<int>(hit.textureCoord.y * static_cast<float>(part->textureHeight));
  // Hitting the right part is not enough, as another fold of it may be in front. The texel hit
  // must be close to the spot's own: with a spacing of 8, at most 5 texels off on either axis.
  return std::abs(hx - s.px) <= spacing / 2 + 1 && std::abs(hy - s.py) <= spacing / 2 + 1;
}

// Looks at the ground plane only. The stored rectangle already includes kClearance; grow widens it
// further, and a point exactly on the edge is outside.
bool AimPlanner::InsideObstacle(jw::Vector3 p, float grow) const {
  return p.x > obstacleMinX - grow && p.x < obstacleMaxX + grow && p.z > obstacleMinZ - grow && p.z < obstacleMaxZ + grow;
}

bool AimPlanner::SegmentHitsObstacle(jw::Vector3 a, jw::Vector3 b, float grow) const {
  // Slab test of the segment against the footprint rectangle on the ground plane.
  float t0 = 0.0f, t1 = 1.0f;
  const float lo[2] = {obstacleMinX - grow, obstacleMinZ - grow};
  const float hi[2] = {obstacleMaxX + grow, obstacleMaxZ + grow};
  const float o[2] = {a.x, a.z};
  const float d[2] = {b.x - a.x, b.z - a.z};
  for (int k = 0; k < 2; ++k) {
    // The segment runs parallel to this pair of edges, so dividing by d would fail: it is either
    // outside or on an edge for its whole length, or this axis sets no limit.
    if (std::fabs(d[k]) < 1e-9f) {
      if (o[k] <= lo[k] || o[k] >= hi[k]) return false;
      continue;
    }
    float ta = (lo[k] - o[k]) / d[k], tb = (hi[k] - o[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    // t0 to t1 is the stretch inside both slabs so far. From x -3 to 3 across a rectangle from -1
    // to 1 it is 1/3 to 2/3. An empty stretch means a miss, so merely touching an edge or corner
    // is no hit.
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return false;
  }
  return true;
}

// Takes the first place that passes, not the best: standing before crouching, then by turn, then
// by distance. On failure out is left as it was.
bool AimPlanner::FindStand(const Spot& s, float standDistance, bool canCrouch, Stand& out) {
  jw::Vector3 out0 = Flat(s.normal);
  // A flat part this short means the normal is within about 14 degrees of vertical, too little to
  // tell which side to stand on.
  if (out0.Magnitude() < 0.25f) {
    // Facing up or down: step back from the object's middle instead.
    const jw::Vector3 middle{(obstacleMinX + obstacleMaxX) * 0.5f, 0.0f, (obstacleMinZ + obstacleMaxZ) * 0.5f};
    out0 = Flat(s.point - middle);
    // The spot is right at the middle, so no direction is better than another; a fixed one avoids
    // normalising a zero vector.
    if (out0.Magnitude() < 1e-4f) out0 = {0.0f, 0.0f, -1.0f};
  }
  out0 = out0.Normalized();
  const float jitter = random.Range(-0.15f, 0.15f);
  // With a standDistance of 2 and a reach of 3 these are 2 give or take 0.15, then 1.2 and 2.7.
  // They are measured along the floor while CanSee measures the slanted line from the eye, so the
  // last one stays under the full reach.
  const float distances[] = {standDistance + jitter, standDistance * 0.6f, std::min(standDistance * 1.7f, maxReach * 0.9f)};
  // Straight out first, then further round (a mirror or a wheel arch is seen from the side).
  const float turns[] = {0.0f, 30.0f, -30.0f, 55.0f, -55.0f, 80.0f, -80.0f};
  for (bool crouched : {false, true}) {
    if (crouched && !canCrouch) break;  // nothing to crouch with
    for (float turn : turns) {
      const float c = std::cos(turn * kDegToRad), sn = std::sin(turn * kDegToRad);
      const jw::Vector3 dir{out0.x * c + out0.z * sn, 0.0f, -out0.x * sn + out0.z * c};
      for (float distance : distances) {
        const jw::Vector3 feet{s.point.x + dir.x * distance, floorY, s.point.z + dir.z * distance};
        if (InsideObstacle(feet, 0.01f)) continue;
        const jw::Vector3 eye{feet.x, EyeHeight(crouched), feet.z};
        if (!CanSee(s, eye)) continue;
        // The ground ray must find the floor here, not the object (it would lift the body).
        jw::RaycastHit ground;
        ++raysThisFrame;
        if (!jw::Physics::Raycast(feet + jw::Vector3{0.0f, EyeHeight(false) + 2.0f, 0.0f}, jw::Vector3::Down(), 10.0f,
                                  jw::Physics::DefaultRaycastLayers, ground)) {
          continue;
        }
        if (ground.collider != nullptr && ground.collider->GetComponent<LevelItemPart>() != nullptr) continue;
        // The eye height tested above assumes floorY, so ground more than 5 cm higher or lower
        // would make that test wrong.
        if (std::fabs(ground.point.y - floorY) > 0.05f) continue;
        // This is the body's position, kBodyAboveFloor over the floor, not the feet used for the
        // tests.
        out.position = {feet.x, floorY + kBodyAboveFloor, feet.z};
        out.crouched = crouched;
        return true;
      }
    }
  }
  return false;
}

// Leaves the waypoints in path without the start and with the goal last. When the straight line is
// blocked, it runs Dijkstra's search over six points, joining only pairs whose segment misses the
// footprint.
void AimPlanner::PlanPath(jw::Vector3 from, jw::Vector3 to) {
  path.clear();
  constexpr float kCorner = 0.15f;  // walk round the corners a little outside the footprint
  if (!SegmentHitsObstacle(from, to, 0.0f)) {
    path.push_back(to);
    return;
  }
  // Shortest way round the rectangle: the start, the goal and its four corners.
  const float y = to.y;
  const jw::Vector3 nodes[6] = {from,
                                to,
                                {obstacleMinX - kCorner, y, obstacleMinZ - kCorner},
                                {obstacleMaxX + kCorner, y, obstacleMinZ - kCorner},
                                {obstacleMaxX + kCorner, y, obstacleMaxZ + kCorner},
                                {obstacleMinX - kCorner, y, obstacleMaxZ + kCorner}};
  float best[6];
  int previous[6];
  bool done[6] = {};
  std::fill(best, best + 6, std::numeric_limits<float>::max());
  std::fill(previous, previous + 6, -1);
  best[0] = 0.0f;
  for (int round = 0; round < 6; ++round) {
    int u = -1;
    for (int k = 0; k < 6; ++k) {
      if (!done[k] && (u < 0 || best[k] < best[u])) u = k;
    }
    if (u < 0 || best[u] == std::numeric_limits<float>::max()) break;
    done[u] = true;
    for (int k = 0; k < 6; ++k) {
      if (done[k] || SegmentHitsObstacle(nodes[u], nodes[k], 0.0f)) continue;
      // Measured flat, because the start may be at another height than the goal, whose height the
      // corners take.
      const float c = best[u] + jw::Vector3::Distance(Flat(nodes[u]), Flat(nodes[k]));
      if (c < best[k]) {
        best[k] = c;
        previous[k] = u;
      }
    }
  }
  if (previous[1] < 0) {
    path.push_back(to);  // boxed in (started inside the footprint): walk straight out
    return;
  }
  std::vector<jw::Vector3> reversed;
  // Follows the links back from the goal, node 1, and stops at the start, node 0, which is left
  // out. Links 1 to 3 to 0 give the path corner 3, goal.
  for (int k = 1; k > 0; k = previous[k]) reversed.push_back(nodes[k]);
  path.assign(reversed.rbegin(), reversed.rend());
}

// Points outside the box go to the nearest border cell, so the index is always valid. PickNearby
// repeats this layout, x running fastest and z slowest; the two must stay the same.
size_t AimPlanner::CellOf(jw::Vector3 p) const {
  const auto index = [](float v, int n) { return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, n - 1); };
  const int x = index(p.x - gridOrigin.x, gridX), y = index(p.y - gridOrigin.y, gridY), z = index(p.z - gridOrigin.z, gridZ);
  return static_cast<size_t>(x) + static_cast<size_t>(gridX) * (static_cast<size_t>(y) + static_cast<size_t>(gridY) * static_cast<size_t>(z));
}

bool AimPlanner::PickNearby(jw::Vector3 centre, jw::Vector3 eye) {
  // Cells round the last spot, nearest first: the aim sweeps on rather than jumping about.
  const auto index = [](float v, int n) { return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, n - 1); };
  const int cx = index(centre.x - gridOrigin.x, gridX), cy = index(centre.y - gridOrigin.y, gridY),
            cz = index(centre.z - gridOrigin.z, gridZ);
  std::vector<std::pair<float, int>> order;
  // Each wider block holds the narrower one again, but spots that failed the sight test now carry
  // this stand's mark and are skipped, so the rays go to new ones.
  for (int radius = 1; radius <= 3; ++radius) {
    order.clear();
    for (int z = std::max(0, cz - radius); z <= std::min(gridZ - 1, cz + radius); ++z) {
      for (int y = std::max(0, cy - radius); y <= std::min(gridY - 1, cy + radius); ++y) {
        for (int x = std::max(0, cx - radius); x <= std::min(gridX - 1, cx + radius); ++x) {
          const size_t cell = static_cast<size_t>(x) + static_cast<size_t>(gridX) * (static_cast<size_t>(y) + static_cast<size_t>(gridY) * static_cast<size_t>(z));
          for (int i : cells[cell]) {
            const Spot& s = spots[static_cast<size_t>(i)];
            if (s.unreachable || s.blockedStand == standId || !SpotDirty(s)) continue;
            // The spot's face is turned away from the eye; dropping it here saves a ray.
            if (jw::Vector3::Dot(s.normal, eye - s.point) <= 0.0f) continue;
            order.emplace_back((s.point - centre).SqrMagnitude(), i);
          }
        }
      }
    }
    if (AimAtFirstVisible(order, 12, eye)) return true;
  }
  return false;
}

bool AimPlanner::PickLocalSpot(jw::Vector3 eye, const jw::Camera* cam) {
  // From where we stand, round the last spot first; then, once per standing point, the dirty
  // spot of any part nearest to the aim (a standing point is worth using up before walking on).
  if (current >= 0 && PickNearby(spots[static_cast<size_t>(current)].point, eye)) return true;
  // One full scan per stand. After it only the neighbourhood of the last spot is searched, and
  // when that runs dry the stand is used up.
  if (fullScanStand == standId) return false;
  fullScanStand = standId;
  if (cam == nullptr) return false;
  const jw::Vector3 forward = cam->GetTransform().Forward();
  std::vector<std::pair<float, int>> order;
  for (size_t i = 0; i < spots.size(); ++i) {
    const Spot& s = spots[i];
    if (s.unreachable || s.blockedStand == standId || !SpotDirty(s)) continue;
    if (jw::Vector3::Dot(s.normal, eye - s.point) <= 0.0f) continue;  // faces away from us
    const jw::Vector3 d = (s.point - eye).Normalized();
    // The cosine is negated so that an ascending sort puts the spot closest to the aim first:
    // straight ahead gives -1, a right angle 0.
    order.emplace_back(-jw::Vector3::Dot(d, forward), static_cast<int>(i));
  }
  return AimAtFirstVisible(order, 24, eye);
}

// Lower keys are tried first. The limit is what bounds the rays here, as kRayBudget is not looked
// at, and only that many entries are sorted.
bool AimPlanner::AimAtFirstVisible(std::vector<std::pair<float, int>>& order, size_t limit, jw::Vector3 eye) {
  const size_t tries = std::min(order.size(), limit);
  std::partial_sort(order.begin(), order.begin() + static_cast<long>(tries), order.end());
  for (size_t k = 0; k < tries; ++k) {
    Spot& s = spots[static_cast<size_t>(order[k].second)];
    if (CanSee(s, eye)) {
      current = order[k].second;
      return true;
    }
    s.blockedStand = standId;  // in the way from here; try it again from another stand
  }
  return false;
}

// NothingLeft means no part has a spot worth trying. Later means this call's attempts found no
// stand: the current spot and stand are unchanged, but spots ruled out stay marked, so calling
// again makes headway.
AimPlanner::Plan AimPlanner::PlanNewStand(jw::Vector3 body, float standDistance, bool canCrouch) {
  // The part with the most dirt left that still has spots worth trying.
  int bestPart = -1;
  // Below zero, so that a part reporting no dirt left but not yet counted as cleaned can still be
  // picked.
  float most = -1.0f;
  for (size_t pi = 0; pi < parts.size(); ++pi) {
    const LevelItemPart* part = parts[pi].Get();
    if (part == nullptr || part->Cleaned() || part->DirtAmountLeft() <= most) continue;
    if (!HasCandidates(pi)) {
      // The grid's spots are clean but dirt is left between them: look again, pixel by pixel,
      // a few times (dirt nobody can reach would otherwise be looked for forever).
      if (refineRounds[pi] >= kRefineRounds) continue;
      ++refineRounds[pi];
      // Blocks half as wide as the first pass, 4 texels for a spacing of 8. The round is spent
      // even when it adds nothing.
      if (AddSpots(pi, std::max(1, spacing / 2), true) == 0 || !HasCandidates(pi)) continue;
    }
    most = part->DirtAmountLeft();
    bestPart = static_cast<int>(pi);
  }
  if (bestPart < 0) return Plan::NothingLeft;
  std::vector<int> candidates;
  for (int i : spotsOfPart[static_cast<size_t>(bestPart)]) {
    if (!spots[static_cast<size_t>(i)].unreachable && SpotDirty(spots[static_cast<size_t>(i)])) candidates.push_back(i);
  }
  // A few random dirty spots; walk to the one whose standing point is nearest.
  int chosen = -1;
  Stand chosenStand;
  float nearest = std::numeric_limits<float>::max();
  for (int attempt = 0; attempt < 16 && !candidates.empty() && raysThisFrame < kRayBudget; ++attempt) {
    const int pick = random.Range(0, static_cast<int>(candidates.size()));
    Spot& s = spots[static_cast<size_t>(candidates[static_cast<size_t>(pick)])];
    if (Hidden(s)) {
      s.unreachable = true;
      ++spotsGivenUp;
      continue;
    }
    Stand found;
    if (!FindStand(s, standDistance, canCrouch, found)) {
      // Its neighbours on the same face are most likely hidden too.
      for (int i : cells[CellOf(s.point)]) {
        Spot& n = spots[static_cast<size_t>(i)];
        // Same part and a normal within about 26 degrees, so a spot round an edge in the same cell
        // keeps its chance.
        if (n.part == s.part && !n.unreachable && jw::Vector3::Dot(n.normal, s.normal) > 0.9f) {
          n.unreachable = true;
          ++spotsGivenUp;
        }
      }
      s.unreachable = true;
      continue;
    }
    // Straight across the ground, not along the way round the object, so the stand chosen is not
    // always the shortest walk.
    const float d = jw::Vector3::Distance(Flat(found.position), Flat(body));
    if (d < nearest) {
      nearest = d;
      chosen = candidates[static_cast<size_t>(pick)];
      chosenStand = found;
    }
  }
  if (chosen < 0) return Plan::Later;  // tried some; more next frame
  current = chosen;
  stand = chosenStand;
  // A new number makes the blockedStand marks of earlier stands lapse and allows one more full
  // scan.
  ++standId;
  ++standsChosen;
  givenUpHere = 0;
  PlanPath(body, stand.position);
  return Plan::Chosen;
}

// A spot that came clean breaks the run of failures. False leaves no current spot, and a new stand
// has to be planned.
bool AimPlanner::NextAfterCleaned(jw::Vector3 eye, const jw::Camera* camera) {
  givenUpHere = 0;
  if (PickLocalSpot(eye, camera)) return true;
  current = -1;
  return false;
}

// Needs a current spot, since it indexes with current unchecked.
bool AimPlanner::GiveUpCurrent(jw::Vector3 eye, const jw::Camera* camera) {
  Spot& spot = spots[static_cast<size_t>(current)];
  spot.blockedStand = standId;
  // The mark above keeps the spot from being picked again at this stand, so a second failure comes
  // from a different one; after that it is dropped for good.
  if (++spot.failures >= 2) spot.unreachable = true;
  ++spotsGivenUp;
  // Spots that look clear from here yet do not come clean, one after another: the spray
  // meets this stand badly (a glancing face, an oblong jet across it); walk on.
  if (++givenUpHere >= kGiveUpsPerStand || !PickLocalSpot(eye, camera)) {
    current = -1;
    return false;
  }
  return true;
}

// Waypoints within 2 cm on the ground are dropped, height ignored, so the walker has to come that
// close to each before the next one leads.
bool AimPlanner::StillWalking(jw::Vector3 body) {
  // Past the corners reached.
  while (!path.empty() && Flat(path.front() - body).Magnitude() < 0.02f) path.erase(path.begin());
  return !path.empty();
}

float AimPlanner::ClampPitch(float pitch) const { return std::clamp(pitch, pitchMin, pitchMax); }

// With the floor at 0 the eye is at 1.4 standing and 0.8 crouched.
float AimPlanner::EyeHeight(bool crouched) const {
  return floorY + kBodyAboveFloor + (crouched ? kHeadCrouched : kHeadStanding);
}

// Counts the dirty texels the hose would cover if aimed at the spot. Asking with turned off and on
// compares the two ways of holding an oblong jet. It uses the hose's current size, while the
// spacing came from its starting size.
int AimPlanner::DirtUnderFootprint(const Spot& s, const Cleaning* h, const jw::Transform* body, bool turned) const {
  const LevelItemPart* part = parts[static_cast<size_t>(s.part)].Get();
  if (part == nullptr || h == nullptr || body == nullptr) return 0;
  const int w = part->textureWidth, ht = part->textureHeight;
  const int hoseW = turned ? h->CurrentHoseHeight() : h->CurrentHoseWidth();
  const int hoseH = turned ? h->CurrentHoseWidth() : h->CurrentHoseHeight();
  const jw::Vector2 uv{(static_cast<float>(s.px) + 0.5f) / static_cast<float>(w),
                       (static_cast<float>(s.py) + 0.5f) / static_cast<float>(ht)};
  const Cleaning::Footprint f = Cleaning::ComputeFootprint(uv, w, ht, h->Multipler(), hoseW, hoseH, s.normal,
                                                           body->LocalEulerAngles().y, part->flip);
  int dirty = 0;
  // The footprint may hang over the texture's edge and is clipped there: columns -3 to 6 count
  // only 0 to 6.
  for (int y = std::max(0, f.y0); y < std::min(ht, f.y0 + f.rows); ++y) {
    for (int x = std::max(0, f.x0); x < std::min(w, f.x0 + f.columns); ++x) dirty += part->IsPixelCleaned(x, y) ? 0 : 1;
  }
  return dirty;
}

}  // namespace autoplay
