#include "scenes/AutoplayBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/cleaning/Cleaning.h"
#include "game/cleaning/LevelItem.h"
#include "game/cleaning/LevelItemPart.h"
#include "game/cleaning/WatersprayController.h"
#include "game/flow/TempData.h"
#include "game/levels/LevelData.h"
#include "game/player/PlayerMovement.h"
#include "game/flow/GameController.h"
#include "game/tools/MenuToolSelection.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"

namespace {

constexpr float kRadToDeg = 57.2957795f;
constexpr float kDegToRad = 1.0f / kRadToDeg;
// Clearance kept between the walking body and the object's footprint, metres.
constexpr float kClearance = 0.3f;
// Standing eye heights above the floor (the body floats 1 above it, the head sits on top).
constexpr float kBodyAboveFloor = 1.0f;
constexpr float kHeadStanding = 0.4f;
constexpr float kHeadCrouched = -0.2f;
constexpr int kRefineRounds = 4;
constexpr int kRayBudget = 160;  // ray casts a frame may spend on planning (about 0.2 ms)
constexpr float kCell = 0.2f;  // metres per side of the spot grid's cells

float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}

float YawOf(jw::Vector3 d) { return std::atan2(d.x, d.z) * kRadToDeg; }
float PitchOf(jw::Vector3 d) {
  const float h = std::sqrt(d.x * d.x + d.z * d.z);
  return -std::atan2(d.y, h) * kRadToDeg;  // down is positive, as the head's Euler x
}

jw::Vector3 Flat(jw::Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

AutoplayBot* AttachAutoplay(jw::SceneObject* root, uint64_t seed) {
  if (root == nullptr) {
    // Its own object outlives scene changes: from the menus it waits for the next level.
    root = jw::CreateObject("Autoplay");
    jw::DontDestroyOnLoad(root);
  }
  auto* bot = root->AddComponent<AutoplayBot>();
  bot->seed = seed;
  return bot;
}

float AutoplayBot::EyeHeight(bool crouched) const {
  return floorY + kBodyAboveFloor + (crouched ? kHeadCrouched : kHeadStanding);
}

jw::Vector3 AutoplayBot::EyePosition() const {
  if (const jw::Camera* cam = jw::Camera::Main()) return cam->GetTransform().Position();
  const PlayerMovement* p = player.Get();
  return p != nullptr && p->Head() != nullptr ? p->Head()->Position() : jw::Vector3{};
}

bool AutoplayBot::Setup() {
  // Never through Instance(): that would create a hose or a player where the scene has none.
  Cleaning* h = hose.Get();
  if (h == nullptr) hose = h = jw::FindObjectOfType<Cleaning>();
  PlayerMovement* p = player.Get();
  if (p == nullptr) player = p = jw::FindObjectOfType<PlayerMovement>();
  if (h == nullptr || p == nullptr || p->Body() == nullptr || h->CurrentLevelItem() == nullptr) return false;
  // In the game the hose has the level two frames before the player stands at its start;
  // the game state turns to playing once it does. (Scenes without a game controller place
  // the player at once.)
  if ((waitForPlaying || GameController::Instance() != nullptr) && TempData::currentGameState != GameState::Playing) {
    return false;
  }
  LevelItem* item = h->CurrentLevelItem();
  if (ready && level.Get() == item) return true;

  level = item;
  random.Seed(seed);
  parts.clear();
  spots.clear();
  spotsOfPart.clear();
  jw::Bounds bounds;
  for (const auto& handle : item->levelItemParts) {
    LevelItemPart* part = handle.Get();
    if (part == nullptr) continue;
    const auto* rend = part->GetComponent<jw::MeshRenderer>();
    if (rend != nullptr) bounds.Encapsulate(rend->WorldBounds());
    parts.emplace_back(part);
  }
  if (bounds.IsEmpty()) bounds = jw::Bounds(item->GetTransform().Position(), item->GetTransform().Position());
  obstacleMinX = bounds.min.x - kClearance;
  obstacleMaxX = bounds.max.x + kClearance;
  obstacleMinZ = bounds.min.z - kClearance;
  obstacleMaxZ = bounds.max.z + kClearance;
  floorY = p->Body()->Position().y - kBodyAboveFloor;

  // The head may tilt angleLimit either way of the level's start pitch; keep a little margin.
  float start = p->initialHeadEulerAngles.x;
  if (start > 180.0f) start -= 360.0f;
  pitchMin = start - p->angleLimit + 2.0f;
  pitchMax = start + p->angleLimit - 2.0f;

  maxReach = reach;
  if (const auto* spray = jw::FindObjectOfType<WatersprayController>()) maxReach = std::min(maxReach, spray->maxDistance);

  // Spots half a footprint apart, so neighbouring footprints overlap.
  const int footprint = static_cast<int>(h->Multipler() * static_cast<float>(std::min(h->StartHoseWidth(), h->StartHoseHeight())));
  spacing = std::max(2, footprint / 2);

  gridOrigin = bounds.min;
  gridX = std::max(1, static_cast<int>(std::ceil(bounds.Size().x / kCell)) + 1);
  gridY = std::max(1, static_cast<int>(std::ceil(bounds.Size().y / kCell)) + 1);
  gridZ = std::max(1, static_cast<int>(std::ceil(bounds.Size().z / kCell)) + 1);
  cells.assign(static_cast<size_t>(gridX) * static_cast<size_t>(gridY) * static_cast<size_t>(gridZ), {});
  spotsOfPart.assign(parts.size(), {});
  refineRounds.assign(parts.size(), 0);
  for (size_t pi = 0; pi < parts.size(); ++pi) AddSpots(pi, spacing, false);
  ready = true;
  state = State::Waiting;
  current = -1;
  path.clear();
  return true;
}

int AutoplayBot::AddSpots(size_t pi, int cell, bool onlyDirty) {
  LevelItemPart* part = parts[pi].Get();
  if (part == nullptr) return 0;
  const auto* rend = part->GetComponent<jw::MeshRenderer>();
  if (rend == nullptr || !rend->GetMesh() || part->textureWidth <= 0 || part->textureHeight <= 0) return 0;
  const jw::Mesh& mesh = *rend->GetMesh();
  const auto& tri = mesh.Triangles();
  const auto& uv = mesh.Uv();
  const auto& v = mesh.Vertices();
  if (uv.size() != v.size()) return 0;
  const jw::Transform& t = part->GetTransform();
  const int w = part->textureWidth, hgt = part->textureHeight;
  const int stride = onlyDirty ? 1 : cell;
  const int cellsX = (w + cell - 1) / cell;
  std::vector<uint8_t> taken(static_cast<size_t>(cellsX) * static_cast<size_t>((hgt + cell - 1) / cell), 0);
  int added = 0;
  for (size_t k = 0; k + 2 < tri.size(); k += 3) {
    const jw::Vector2 a = uv[tri[k]], b = uv[tri[k + 1]], c = uv[tri[k + 2]];
    const jw::Vector3 A = t.TransformPoint(v[tri[k]]), B = t.TransformPoint(v[tri[k + 1]]), C = t.TransformPoint(v[tri[k + 2]]);
    const jw::Vector3 n = jw::Vector3::Cross(B - A, C - A).Normalized();
    const float den = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::fabs(den) < 1e-12f) continue;
    // Pixels on the stride's grid whose centre lies inside the triangle's chart.
    const auto first = [&](float lo, int size) {
      const int p0 = std::max(0, static_cast<int>(std::floor(lo * static_cast<float>(size))));
      return ((p0 + stride - 1) / stride) * stride;
    };
    const int x1 = std::min(w - 1, static_cast<int>(std::max({a.x, b.x, c.x}) * static_cast<float>(w)));
    const int y1 = std::min(hgt - 1, static_cast<int>(std::max({a.y, b.y, c.y}) * static_cast<float>(hgt)));
    for (int y = first(std::min({a.y, b.y, c.y}), hgt); y <= y1; y += stride) {
      for (int x = first(std::min({a.x, b.x, c.x}), w); x <= x1; x += stride) {
        const size_t cellIndex = static_cast<size_t>(x / cell) + static_cast<size_t>(y / cell) * static_cast<size_t>(cellsX);
        if (taken[cellIndex] != 0) continue;
        if (onlyDirty && part->IsPixelCleaned(x, y)) continue;
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
        const float vv = (static_cast<float>(y) + 0.5f) / static_cast<float>(hgt);
        const float l0 = ((b.y - c.y) * (u - c.x) + (c.x - b.x) * (vv - c.y)) / den;
        const float l1 = ((c.y - a.y) * (u - c.x) + (a.x - c.x) * (vv - c.y)) / den;
        const float l2 = 1.0f - l0 - l1;
        if (l0 < 0.0f || l1 < 0.0f || l2 < 0.0f) continue;
        taken[cellIndex] = 1;
        Spot s;
        s.part = static_cast<int>(pi);
        s.px = x;
        s.py = y;
        s.point = A * l0 + B * l1 + C * l2;
        s.normal = n;
        spotsOfPart[pi].push_back(static_cast<int>(spots.size()));
        cells[CellOf(s.point)].push_back(static_cast<int>(spots.size()));
        spots.push_back(s);
        ++added;
      }
    }
  }
  return added;
}

bool AutoplayBot::HasCandidates(size_t pi) const {
  return std::any_of(spotsOfPart[pi].begin(), spotsOfPart[pi].end(), [&](int i) {
    return !spots[static_cast<size_t>(i)].unreachable && SpotDirty(spots[static_cast<size_t>(i)]);
  });
}

bool AutoplayBot::LevelDone() const {
  const LevelItem* item = level.Get();
  if (item == nullptr) return false;
  for (const auto& h : item->levelItemParts) {
    if (const LevelItemPart* part = h.Get(); part != nullptr && !part->Cleaned()) return false;
  }
  return true;
}

void AutoplayBot::SetWater(bool on) {
  // The HUD's button when there is one, so the level's own completion check sees the water on.
  if (MenuInGame* hud = MenuInGame::Instance()) {
    if (hud->IsWaterOn() == on) return;
    if (pressButton) {
      pressButton(hud->waterToggleButton.Get());
    } else {
      hud->ToggleWater();
    }
    return;
  }
  if (Cleaning* h = hose.Get(); h != nullptr && h->IsWaterOn() != on) h->ToggleCleaning(on);
}

bool AutoplayBot::SpotDirty(const Spot& s) const {
  const LevelItemPart* part = parts[static_cast<size_t>(s.part)].Get();
  return part != nullptr && !part->Cleaned() && !part->IsPixelCleaned(s.px, s.py);
}

bool AutoplayBot::Hidden(const Spot& s) {
  // Facing down below the lowest eye, or facing another surface a hand's width away (a door
  // over the body, the bonnet over its frame): no standing point will see it.
  if (s.normal.y < -0.3f && s.point.y < EyeHeight(true)) return true;
  ++raysThisFrame;
  jw::RaycastHit hit;
  return jw::Physics::Raycast(s.point + s.normal * 0.003f, s.normal, 0.12f, jw::Physics::DefaultRaycastLayers, hit);
}

bool AutoplayBot::CanSee(const Spot& s, jw::Vector3 eye) {
  const jw::Vector3 d = s.point - eye;
  const float distance = d.Magnitude();
  if (distance > maxReach || distance < 0.2f) return false;
  const float pitch = PitchOf(d);
  if (pitch < pitchMin || pitch > pitchMax) return false;
  jw::RaycastHit hit;
  ++raysThisFrame;
  if (!jw::Physics::Raycast(eye, d, distance + 0.5f, jw::Physics::DefaultRaycastLayers, hit)) return false;
  const LevelItemPart* part = parts[static_cast<size_t>(s.part)].Get();
  if (hit.collider == nullptr || hit.collider->GetComponent<LevelItemPart>() != part) return false;
  const int hx = static_cast<int>(hit.textureCoord.x * static_cast<float>(part->textureWidth));
  const int hy = static_cast<int>(hit.textureCoord.y * static_cast<float>(part->textureHeight));
  return std::abs(hx - s.px) <= spacing / 2 + 1 && std::abs(hy - s.py) <= spacing / 2 + 1;
}

bool AutoplayBot::InsideObstacle(jw::Vector3 p, float grow) const {
  return p.x > obstacleMinX - grow && p.x < obstacleMaxX + grow && p.z > obstacleMinZ - grow && p.z < obstacleMaxZ + grow;
}

bool AutoplayBot::SegmentHitsObstacle(jw::Vector3 a, jw::Vector3 b, float grow) const {
  // Slab test of the segment against the footprint rectangle on the ground plane.
  float t0 = 0.0f, t1 = 1.0f;
  const float lo[2] = {obstacleMinX - grow, obstacleMinZ - grow};
  const float hi[2] = {obstacleMaxX + grow, obstacleMaxZ + grow};
  const float o[2] = {a.x, a.z};
  const float d[2] = {b.x - a.x, b.z - a.z};
  for (int k = 0; k < 2; ++k) {
    if (std::fabs(d[k]) < 1e-9f) {
      if (o[k] <= lo[k] || o[k] >= hi[k]) return false;
      continue;
    }
    float ta = (lo[k] - o[k]) / d[k], tb = (hi[k] - o[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return false;
  }
  return true;
}

bool AutoplayBot::FindStand(const Spot& s, Stand& out) {
  jw::Vector3 out0 = Flat(s.normal);
  if (out0.Magnitude() < 0.25f) {
    // Facing up or down: step back from the object's middle instead.
    const jw::Vector3 middle{(obstacleMinX + obstacleMaxX) * 0.5f, 0.0f, (obstacleMinZ + obstacleMaxZ) * 0.5f};
    out0 = Flat(s.point - middle);
    if (out0.Magnitude() < 1e-4f) out0 = {0.0f, 0.0f, -1.0f};
  }
  out0 = out0.Normalized();
  const float jitter = random.Range(-0.15f, 0.15f);
  const float distances[] = {standDistance + jitter, standDistance * 0.6f, std::min(standDistance * 1.7f, maxReach * 0.9f)};
  const float turns[] = {0.0f, 30.0f, -30.0f};
  for (bool crouched : {false, true}) {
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
        if (std::fabs(ground.point.y - floorY) > 0.05f) continue;
        out.position = {feet.x, floorY + kBodyAboveFloor, feet.z};
        out.crouched = crouched;
        return true;
      }
    }
  }
  return false;
}

void AutoplayBot::PlanPath(jw::Vector3 from, jw::Vector3 to) {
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
  for (int k = 1; k > 0; k = previous[k]) reversed.push_back(nodes[k]);
  path.assign(reversed.rbegin(), reversed.rend());
}

size_t AutoplayBot::CellOf(jw::Vector3 p) const {
  const auto index = [](float v, int n) { return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, n - 1); };
  const int x = index(p.x - gridOrigin.x, gridX), y = index(p.y - gridOrigin.y, gridY), z = index(p.z - gridOrigin.z, gridZ);
  return static_cast<size_t>(x) + static_cast<size_t>(gridX) * (static_cast<size_t>(y) + static_cast<size_t>(gridY) * static_cast<size_t>(z));
}

bool AutoplayBot::PickNearby(jw::Vector3 centre, jw::Vector3 eye) {
  // Cells round the last spot, nearest first: the aim sweeps on rather than jumping about.
  const auto index = [](float v, int n) { return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, n - 1); };
  const int cx = index(centre.x - gridOrigin.x, gridX), cy = index(centre.y - gridOrigin.y, gridY),
            cz = index(centre.z - gridOrigin.z, gridZ);
  std::vector<std::pair<float, int>> order;
  for (int radius = 1; radius <= 3; ++radius) {
    order.clear();
    for (int z = std::max(0, cz - radius); z <= std::min(gridZ - 1, cz + radius); ++z) {
      for (int y = std::max(0, cy - radius); y <= std::min(gridY - 1, cy + radius); ++y) {
        for (int x = std::max(0, cx - radius); x <= std::min(gridX - 1, cx + radius); ++x) {
          const size_t cell = static_cast<size_t>(x) + static_cast<size_t>(gridX) * (static_cast<size_t>(y) + static_cast<size_t>(gridY) * static_cast<size_t>(z));
          for (int i : cells[cell]) {
            const Spot& s = spots[static_cast<size_t>(i)];
            if (s.unreachable || s.blockedStand == standId || !SpotDirty(s)) continue;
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

bool AutoplayBot::PickLocalSpot() {
  // From where we stand, round the last spot first; then, once per standing point, the dirty
  // spot of any part nearest to the aim (a standing point is worth using up before walking on).
  if (current >= 0 && PickNearby(spots[static_cast<size_t>(current)].point, EyePosition())) return true;
  if (fullScanStand == standId) return false;
  fullScanStand = standId;
  const jw::Camera* cam = jw::Camera::Main();
  if (cam == nullptr) return false;
  const jw::Vector3 eye = EyePosition();
  const jw::Vector3 forward = cam->GetTransform().Forward();
  std::vector<std::pair<float, int>> order;
  for (size_t i = 0; i < spots.size(); ++i) {
    const Spot& s = spots[i];
    if (s.unreachable || s.blockedStand == standId || !SpotDirty(s)) continue;
    if (jw::Vector3::Dot(s.normal, eye - s.point) <= 0.0f) continue;  // faces away from us
    const jw::Vector3 d = (s.point - eye).Normalized();
    order.emplace_back(-jw::Vector3::Dot(d, forward), static_cast<int>(i));
  }
  return AimAtFirstVisible(order, 24, eye);
}

bool AutoplayBot::AimAtFirstVisible(std::vector<std::pair<float, int>>& order, size_t limit, jw::Vector3 eye) {
  const size_t tries = std::min(order.size(), limit);
  std::partial_sort(order.begin(), order.begin() + static_cast<long>(tries), order.end());
  for (size_t k = 0; k < tries; ++k) {
    Spot& s = spots[static_cast<size_t>(order[k].second)];
    if (CanSee(s, eye)) {
      current = order[k].second;
      aimTime = 0.0f;
      return true;
    }
    s.blockedStand = standId;  // in the way from here; try it again from another stand
  }
  return false;
}

bool AutoplayBot::PlanNewStand() {
  // The part with the most dirt left that still has spots worth trying.
  int bestPart = -1;
  float most = -1.0f;
  for (size_t pi = 0; pi < parts.size(); ++pi) {
    const LevelItemPart* part = parts[pi].Get();
    if (part == nullptr || part->Cleaned() || part->DirtAmountLeft() <= most) continue;
    if (!HasCandidates(pi)) {
      // The grid's spots are clean but dirt is left between them: look again, pixel by pixel,
      // a few times (dirt nobody can reach would otherwise be looked for forever).
      if (refineRounds[pi] >= kRefineRounds) continue;
      ++refineRounds[pi];
      if (AddSpots(pi, std::max(1, spacing / 2), true) == 0 || !HasCandidates(pi)) continue;
    }
    most = part->DirtAmountLeft();
    bestPart = static_cast<int>(pi);
  }
  if (bestPart < 0) return false;
  std::vector<int> candidates;
  for (int i : spotsOfPart[static_cast<size_t>(bestPart)]) {
    if (!spots[static_cast<size_t>(i)].unreachable && SpotDirty(spots[static_cast<size_t>(i)])) candidates.push_back(i);
  }
  // A few random dirty spots; walk to the one whose standing point is nearest.
  const jw::Vector3 body = player->Body()->Position();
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
    if (!FindStand(s, found)) {
      // Its neighbours on the same face are most likely hidden too.
      for (int i : cells[CellOf(s.point)]) {
        Spot& n = spots[static_cast<size_t>(i)];
        if (n.part == s.part && !n.unreachable && jw::Vector3::Dot(n.normal, s.normal) > 0.9f) {
          n.unreachable = true;
          ++spotsGivenUp;
        }
      }
      s.unreachable = true;
      continue;
    }
    const float d = jw::Vector3::Distance(Flat(found.position), Flat(body));
    if (d < nearest) {
      nearest = d;
      chosen = candidates[static_cast<size_t>(pick)];
      chosenStand = found;
    }
  }
  if (chosen < 0) return true;  // tried some; more next frame
  current = chosen;
  aimTime = 0.0f;
  stand = chosenStand;
  ++standId;
  ++standsChosen;
  PlanPath(body, stand.position);
  state = State::Walking;
  return true;
}

void AutoplayBot::TurnToward(jw::Vector3 direction, float dt) {
  PlayerMovement* p = player.Get();
  const jw::Camera* cam = jw::Camera::Main();
  if (p == nullptr || cam == nullptr || dt <= 0.0f || p->rotationSensivity <= 0.0f) return;
  const jw::Vector3 f = cam->GetTransform().Forward();
  const float step = turnSpeed * dt;
  const float ease = std::min(1.0f, 14.0f * dt);
  const float yawError = WrapDegrees(YawOf(direction) - YawOf(f));
  const float pitchError = std::clamp(PitchOf(direction), pitchMin, pitchMax) - PitchOf(f);
  const float yaw = std::clamp(yawError * ease, -step, step);
  const float pitch = std::clamp(pitchError * ease, -step, step);
  // Look drags as the look pad reports them: x turns right, dragging up (positive y) looks up.
  const float perPixel = p->rotationSensivity * dt;
  p->RotateCamera({yaw / perPixel, -pitch / perPixel, 0.0f});
}

void AutoplayBot::Walk(float dt) {
  PlayerMovement* p = player.Get();
  jw::Transform* body = p != nullptr ? p->Body() : nullptr;
  if (body == nullptr) return;
  if (path.empty()) {
    state = State::Aiming;
    aimTime = 0.0f;
    return;
  }
  const jw::Vector3 target = path.front();
  const jw::Vector3 offset = Flat(target - body->Position());
  const float distance = offset.Magnitude();
  const float speed = p->maxMoveSpeed * p->multipler;
  if (speed <= 0.0f || dt <= 0.0f) return;  // no walking before the level sets the speed
  if (distance < 0.02f) {
    path.erase(path.begin());
    return;
  }
  const jw::Vector3 dir = offset * (1.0f / distance);
  const float amount = std::min(1.0f, distance / (speed * dt));
  const jw::Vector3 right = body->Right(), forward = body->Forward();
  p->MoveCamera({jw::Vector3::Dot(dir, right) * amount, jw::Vector3::Dot(dir, forward) * amount, 0.0f});
  // Look where we go, and at the spot on the last stretch.
  if (path.size() == 1 && current >= 0) {
    TurnToward(spots[static_cast<size_t>(current)].point - EyePosition(), dt);
  } else {
    TurnToward(dir, dt);
  }
}

void AutoplayBot::Update() {
  const auto begin = std::chrono::steady_clock::now();
  raysThisFrame = 0;
  Think(jw::Time::DeltaTime());
  ++framesInState[static_cast<size_t>(state)];
  lastThinkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void AutoplayBot::Think(float dt) {
  if (!Setup()) {
    state = State::Waiting;
    return;
  }
  if (state == State::Finished) return;
  if (LevelDone()) {
    // The level's completion check turns the water off and opens the end screen.
    state = State::Finished;
    return;
  }
  if (MenuInGame* hud = MenuInGame::Instance()) {
    const jw::Button* button = hud->autoCompleteButton.Get();
    if (button != nullptr && button->GetSceneObject()->ActiveInHierarchy() && state == State::OutOfReach) {
      if (pressButton) {
        pressButton(hud->autoCompleteButton.Get());
      } else {
        hud->AutoCompleteOnClick();
      }
      return;
    }
  }
  if (state == State::OutOfReach) return;

  if (state == State::Waiting) {
    if (!PlanNewStand()) {
      SetWater(false);
      state = State::OutOfReach;
    }
    return;
  }

  if (state == State::Walking) {
    SetWater(false);
    PlayerMovement* p = player.Get();
    if (TempData::isCrouched != stand.crouched) {
      TempData::isCrouched = stand.crouched;
      p->SetCameraHeight(stand.crouched);
    }
    Walk(dt);
    return;
  }

  // Aiming and spraying.
  Spot& spot = spots[static_cast<size_t>(current)];
  if (!SpotDirty(spot)) {
    ++spotsCleaned;
    if (!PickLocalSpot()) {
      current = -1;
      state = State::Waiting;
    }
    return;
  }
  aimTime += dt;
  if (aimTime > spotPatience) {
    spot.blockedStand = standId;
    if (++spot.failures >= 2) spot.unreachable = true;
    ++spotsGivenUp;
    ++patienceLost;
    if (!PickLocalSpot()) {
      current = -1;
      state = State::Waiting;
    }
    return;
  }
  const jw::Vector3 toSpot = spot.point - EyePosition();
  TurnToward(toSpot, dt);
  const jw::Camera* cam = jw::Camera::Main();
  const float off = cam != nullptr ? std::acos(std::clamp(jw::Vector3::Dot(cam->GetTransform().Forward(), toSpot.Normalized()), -1.0f, 1.0f)) * kRadToDeg : 180.0f;
  // Water on once the aim is close; it stays on while sweeping from spot to spot.
  if (off < 6.0f) SetWater(true);
}

LevelItem* BuildAutoplayLevel(const LevelData& level, std::shared_ptr<const ToolDataContainer> tools) {
  jw::SceneObject* world = jw::CreateObject("AutoplayWorld");
  jw::Transform* root = &world->GetTransform();
  const float half = 6.0f * std::max(level.size, 0.5f);
  jw::SceneObject* floor = jw::CreateObject("Floor", root);
  const auto floorMesh = jw::MeshBuilder::Plane(half * 2.0f, half * 2.0f, 4, 4);
  floor->AddComponent<jw::MeshRenderer>()->SetMesh(floorMesh);
  floor->AddComponent<jw::MeshCollider>()->SetSharedMesh(floorMesh);

  jw::SceneObject* body = jw::CreateObject("Player", root);
  jw::SceneObject* head = jw::CreateObject("Main Camera", &body->GetTransform());
  head->GetTransform().SetLocalPosition({0.0f, kHeadStanding, 0.0f});
  head->AddComponent<jw::Camera>()->SetMainCamera(true);
  auto* movement = body->AddComponent<PlayerMovement>();
  movement->playerTransform = body;
  movement->playerHeadTransform = head;
  jw::CreateObject("Hose", root)->AddComponent<Cleaning>();

  jw::SceneObject* menus = jw::CreateObject("Menus", root);
  menus->AddComponent<MenuToolSelection>()->ToolDataContainer = std::move(tools);
  auto* manager = menus->AddComponent<MenuManager>();
  jw::SceneObject* hudObject = jw::CreateObject("MenuInGame", &menus->GetTransform());
  auto* hud = hudObject->AddComponent<MenuInGame>();
  jw::SceneObject* hudRoot = jw::CreateObject("Root", &hudObject->GetTransform());
  hud->menuRootObject = hudRoot;
  jw::SceneObject* water = jw::CreateObject("Water", &hudRoot->GetTransform());
  water->AddComponent<jw::Image>();
  hud->waterToggleButton = water->AddComponent<jw::Button>();
  jw::SceneObject* autoComplete = jw::CreateObject("AutoComplete", &hudRoot->GetTransform());
  autoComplete->AddComponent<jw::Image>();
  hud->autoCompleteButton = autoComplete->AddComponent<jw::Button>();
  jw::SceneObject* endObject = jw::CreateObject("MenuLevelEnd", &menus->GetTransform());
  auto* end = endObject->AddComponent<MenuLevelEnd>();
  jw::SceneObject* endRoot = jw::CreateObject("Root", &endObject->GetTransform());
  endRoot->SetActive(false);
  end->menuRootObject = endRoot;
  jw::SceneObject* panel = jw::CreateObject("SuccessPanel", &endRoot->GetTransform());
  panel->SetActive(false);
  end->levelSuccessPanel = panel;
  manager->inGameMenu = hud;
  manager->levelEndMenu = end;
  manager->mainMenu = hud;  // no main menu in this scene: the HUD is the stack's bottom
  manager->PushMenu(hud);

  LevelItem* item = level.levelItemTemplate.Instantiate(&jw::CreateObject("Level", root)->GetTransform());
  if (item == nullptr) return nullptr;
  Cleaning::Instance()->Initialize(item, level);
  movement->SetMovementSpeedMultipler(level.speedMultiplier);
  movement->SetInitialPosition(level.playerStartPosition);
  movement->SetInitialRotation(level.playerStartRotation);
  TempData::isCrouched = false;
  movement->SetCameraHeight(false);
  return item;
}
