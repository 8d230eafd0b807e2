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
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/cleaning/WatersprayController.h"
#include "game/model/state/TempData.h"
#include "game/model/levels/LevelData.h"
#include "game/model/save/PlayerSettings.h"
#include "game/model/tools/EquippedTools.h"
#include "game/ui/controls/Joystick.h"
#include "game/ui/controls/JoystickController.h"
#include "game/ui/controls/LookPad.h"
#include "game/flow/player/PlayerMovement.h"
#include "scenes/SceneKit.h"
#include "game/flow/GameController.h"
#include "game/ui/tools/MenuToolSelection.h"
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
constexpr int kGiveUpsPerStand = 3;  // spots given up in a row before the bot walks on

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

// Puts `finger` down on the first shown control of type C, at the first of `places` (fractions
// of its rectangle) where a press lands on the control itself and not on a button over it.
// Null when there is none, or when another finger holds it (the tutorial's, say: let go, wait).
template <class C, size_t N>
C* PressShownControl(int finger, const float (&places)[N][2], jw::Vector2& at, jw::Rect& area) {
  jw::EventSystem& events = jw::UiSystem::Get().Events();
  for (C* candidate : jw::Engine::Get().FindObjectsOfType<C>()) {
    jw::SceneObject* o = candidate->GetSceneObject();
    const jw::RectTransform* rect = jw::RectOf(o);
    if (!candidate->Enabled() || !o->ActiveInHierarchy() || rect == nullptr) continue;
    const jw::Rect r = rect->WorldRect();
    for (const auto& place : places) {
      const jw::Vector2 point{r.x + r.width * place[0], r.y + r.height * place[1]};
      if (events.PressTargetAt(point) != o) continue;
      events.Process(jw::PointerEvent{finger, jw::PointerPhase::Press, point});
      if (candidate->dragID != finger) {
        events.Process(jw::PointerEvent{finger, jw::PointerPhase::Release, point});
        return nullptr;
      }
      at = point;
      area = r;
      return candidate;
    }
  }
  return nullptr;
}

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
  rotateJudged = -1;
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
    Press(hud->waterToggleButton.Get(), &MenuInGame::ToggleWater);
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
  // Straight out first, then further round (a mirror or a wheel arch is seen from the side).
  const float turns[] = {0.0f, 30.0f, -30.0f, 55.0f, -55.0f, 80.0f, -80.0f};
  for (bool crouched : {false, true}) {
    if (crouched && MenuInGame::Instance() == nullptr) break;  // nothing to crouch with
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
  givenUpHere = 0;
  PlanPath(body, stand.position);
  state = State::Walking;
  return true;
}

void AutoplayBot::TurnToward(jw::Vector3 direction, float dt) {
  const jw::Camera* cam = jw::Camera::Main();
  if (cam == nullptr || dt <= 0.0f) return;
  const jw::Vector3 f = cam->GetTransform().Forward();
  const float step = turnSpeed * dt;
  const float ease = std::min(1.0f, 14.0f * dt);
  const float yawError = WrapDegrees(YawOf(direction) - YawOf(f));
  const float pitchError = std::clamp(PitchOf(direction), pitchMin, pitchMax) - PitchOf(f);
  Look(std::clamp(yawError * ease, -step, step), std::clamp(pitchError * ease, -step, step), dt);
}

bool AutoplayBot::PressLookPad() {
  static constexpr float kPlaces[][2] = {{0.5f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}, {0.5f, 0.4f},
                                         {0.3f, 0.6f}, {0.7f, 0.6f}, {0.5f, 0.7f}, {0.3f, 0.3f}};
  jw::Vector2 at;
  jw::Rect r;
  LookPad* pressed = PressShownControl<LookPad>(kLookFinger, kPlaces, at, r);
  if (pressed == nullptr) return false;
  pad = pressed;
  fingerDown = true;
  fingerAt = fingerAnchor = at;
  // A thumb stays on the screen: it moves a third of the pad's short side at most from
  // where it went down before it lifts and goes down there again.
  thumbReach = std::max(8.0f, std::min(r.width, r.height) / 3.0f);
  return true;
}

void AutoplayBot::LiftFinger() {
  if (!fingerDown) return;
  fingerDown = false;
  jw::UiSystem::Get().Events().Process(jw::PointerEvent{kLookFinger, jw::PointerPhase::Release, fingerAt});
}

bool AutoplayBot::Look(float yaw, float pitch, float dt) {
  lookedThisFrame = true;
  PlayerMovement* p = player.Get();
  const jw::Camera* cam = jw::Camera::Main();
  if (p == nullptr || cam == nullptr || dt <= 0.0f) return false;
  const LookPad* held = pad.Get();
  if (!fingerDown || held == nullptr || held->dragID != kLookFinger) {
    // First touch, or the pad let go of us (the level ended, the pad was hidden).
    LiftFinger();
    if (!PressLookPad()) return false;
  }
  if (!gainMeasured) {
    // Until a drag has been seen to turn the camera: the game's look scaling as it stands,
    // tried with short drags only, in case it scales differently.
    const float guess = std::max(1e-3f, p->rotationSensivity * PlayerSettings::LookSensitivity() * PlayerMovement::kLookFrameTime);
    yawPerPixel = guess;
    pitchPerPixel = PlayerSettings::InvertLook() ? guess : -guess;
  }
  // Pixels a thumb moves in one frame at most. Even the last hundredths of a degree are sent:
  // the footprint's centre is the spot.
  const float maxStep = gainMeasured ? thumbReach : 4.0f;
  const jw::Vector2 drag{std::clamp(yaw / yawPerPixel, -maxStep, maxStep),
                         std::clamp(pitch / pitchPerPixel, -maxStep, maxStep)};
  jw::EventSystem& events = jw::UiSystem::Get().Events();
  if ((fingerAt + drag - fingerAnchor).Magnitude() > thumbReach) {
    events.Process(jw::PointerEvent{kLookFinger, jw::PointerPhase::Release, fingerAt});
    fingerDown = false;
    if (!PressLookPad()) return false;
  }
  const jw::Vector3 before = cam->GetTransform().Forward();
  fingerAt = fingerAt + drag;
  events.Process(jw::PointerEvent{kLookFinger, jw::PointerPhase::Drag, fingerAt});
  ++lookDrags;
  // What the drag really did: the next one is sized from it.
  const jw::Vector3 after = cam->GetTransform().Forward();
  const float turned = WrapDegrees(YawOf(after) - YawOf(before));
  const float tilted = PitchOf(after) - PitchOf(before);
  const auto plausible = [](float perPixel) { return std::fabs(perPixel) > 1e-4f && std::fabs(perPixel) < 50.0f; };
  if (std::fabs(drag.x) >= 0.5f && plausible(turned / drag.x) && turned / drag.x > 0.0f) {
    yawPerPixel = turned / drag.x;
    gainMeasured = true;
  }
  // Not at the head's tilt limit, where a drag turns less than it would.
  if (std::fabs(drag.y) >= 0.5f && std::fabs(p->xRotation) < p->angleLimit - 0.5f && plausible(tilted / drag.y)) {
    pitchPerPixel = tilted / drag.y;
  }
  return true;
}

bool AutoplayBot::Press(jw::Button* button, void (MenuInGame::*handler)()) {
  if (pressButton && button != nullptr) return pressButton(button);
  MenuInGame* hud = MenuInGame::Instance();
  if (hud == nullptr) return false;
  (hud->*handler)();  // a HUD with no buttons on a screen (tests, benchmarks)
  return true;
}

int AutoplayBot::DirtUnderFootprint(const Spot& s, bool turned) const {
  const LevelItemPart* part = parts[static_cast<size_t>(s.part)].Get();
  const Cleaning* h = hose.Get();
  const PlayerMovement* p = player.Get();
  if (part == nullptr || h == nullptr || p == nullptr || p->Body() == nullptr) return 0;
  const int w = part->textureWidth, ht = part->textureHeight;
  const int hoseW = turned ? h->CurrentHoseHeight() : h->CurrentHoseWidth();
  const int hoseH = turned ? h->CurrentHoseWidth() : h->CurrentHoseHeight();
  const jw::Vector2 uv{(static_cast<float>(s.px) + 0.5f) / static_cast<float>(w),
                       (static_cast<float>(s.py) + 0.5f) / static_cast<float>(ht)};
  const Cleaning::Footprint f = Cleaning::ComputeFootprint(uv, w, ht, h->Multipler(), hoseW, hoseH, s.normal,
                                                           p->Body()->LocalEulerAngles().y, part->flip);
  int dirty = 0;
  for (int y = std::max(0, f.y0); y < std::min(ht, f.y0 + f.rows); ++y) {
    for (int x = std::max(0, f.x0); x < std::min(w, f.x0 + f.columns); ++x) dirty += part->IsPixelCleaned(x, y) ? 0 : 1;
  }
  return dirty;
}

void AutoplayBot::MaybeRotateHose() {
  // Judged once per spot: an oblong jet laid along a strip of dirt, or across it, clears
  // very different amounts. A square jet turns into itself and is never turned.
  const Cleaning* h = hose.Get();
  MenuInGame* hud = MenuInGame::Instance();
  if (!useRotateButton || h == nullptr || hud == nullptr || current < 0 || rotateJudged == current) return;
  if (h->CurrentHoseWidth() == h->CurrentHoseHeight() || sinceRotation < 1.0f) return;
  const Spot& spot = spots[static_cast<size_t>(current)];
  const int now = DirtUnderFootprint(spot, false);
  const int turned = DirtUnderFootprint(spot, true);
  if (turned > now + now / 3 + 8) {
    if (!Press(hud->hoseRotationButton.Get(), &MenuInGame::RotateHose)) return;  // the screen is busy: judge again next frame
    ++hoseRotations;
    sinceRotation = 0.0f;
  }
  rotateJudged = current;
}

bool AutoplayBot::PressStick() {
  // The middle of a shown stick, or another point of its ring where a press lands on it.
  static constexpr float kPlaces[][2] = {{0.5f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}, {0.5f, 0.4f}, {0.5f, 0.6f}};
  jw::Vector2 at;
  jw::Rect r;
  Joystick* pressed = PressShownControl<Joystick>(kWalkFinger, kPlaces, at, r);
  if (pressed == nullptr) return false;
  stick = pressed;
  walkFingerDown = true;
  walkPressAt = at;
  stickRing = std::max(8.0f, std::min(r.width, r.height) * 0.5f);
  if (pushLimit <= 0.0f) pushLimit = stickRing * 2.0f;
  return true;
}

void AutoplayBot::LiftWalkFinger() {
  lastPushPixels = 0.0f;
  if (!walkFingerDown) return;
  walkFingerDown = false;
  jw::UiSystem::Get().Events().Process(jw::PointerEvent{kWalkFinger, jw::PointerPhase::Release, walkPressAt});
}

void AutoplayBot::ReadBackPush(float dt) {
  // The body moved since the last update by what the push then in effect gave, over the last
  // frame step or this one (whether the controls ran before or after the bot's update). Only
  // steps alike enough count; their mean is then near enough either way.
  const float pixels = lastPushPixels;
  lastPushPixels = 0.0f;
  const PlayerMovement* p = player.Get();
  const jw::Transform* body = p != nullptr ? p->Body() : nullptr;
  if (pixels < 1.0f || body == nullptr || lastPushDt <= 0.0f || std::fabs(dt - lastPushDt) > 0.1f * lastPushDt) return;
  const float speed = Flat(body->Position() - lastPushFrom).Magnitude() / ((dt + lastPushDt) * 0.5f);
  if (speed <= 1e-4f) return;
  const float perPixel = speed / pixels;
  // Within the ring the speed follows the push; beyond it, it stops growing, so a reading
  // clearly below the best one is a push past the ring's edge.
  if (!speedMeasured || perPixel > speedPerPixel) {
    speedPerPixel = perPixel;
    speedMeasured = true;
  }
  topSpeed = std::max(topSpeed, speed);
  if (perPixel < speedPerPixel * 0.9f) {
    stickFullPush = topSpeed / speedPerPixel;
  } else if (stickFullPush <= 0.0f && pixels >= pushLimit * 0.99f) {
    // The longest push so far still gave more: the edge lies further out (the stick may count
    // the drag in other units than it is drawn in).
    pushLimit = std::min(pushLimit * 1.25f, 4096.0f);
  }
}

bool AutoplayBot::Push(jw::Vector3 velocity, float dt) {
  walkedThisFrame = true;
  PlayerMovement* p = player.Get();
  const jw::Transform* body = p != nullptr ? p->Body() : nullptr;
  if (body == nullptr || dt <= 0.0f) return false;
  const Joystick* held = stick.Get();
  if (!walkFingerDown || held == nullptr || held->dragID != kWalkFinger) {
    // First touch, or the stick let go of us (the level ended, the stick was hidden).
    LiftWalkFinger();
    if (!PressStick()) return false;
  }
  // Sideways is right on the screen, forwards is up.
  const jw::Vector2 wanted{jw::Vector3::Dot(velocity, body->Right()), jw::Vector3::Dot(velocity, body->Forward())};
  const float speed = wanted.Magnitude();
  float pixels = 0.0f;
  if (speed > 1e-6f) {
    float perPixel = speedPerPixel;
    float limit = stickFullPush > 0.0f ? stickFullPush * 1.02f : pushLimit;
    if (!speedMeasured) {
      // Until a push has been seen to move the body: the game's walking speed over the shown
      // ring as a guess, with a short push that cannot reach past any ring.
      perPixel = std::max(1e-4f, p->maxMoveSpeed * p->multipler / stickRing);
      limit = stickRing * 0.25f;
    }
    pixels = std::min(speed / perPixel, limit);
  }
  const jw::Vector2 at = speed > 1e-6f ? walkPressAt + wanted * (pixels / speed) : walkPressAt;
  jw::UiSystem::Get().Events().Process(jw::PointerEvent{kWalkFinger, jw::PointerPhase::Drag, at});
  ++stickDrags;
  lastPushPixels = pixels;
  lastPushDt = dt;
  lastPushFrom = body->Position();
  return true;
}

void AutoplayBot::Walk(float dt) {
  PlayerMovement* p = player.Get();
  jw::Transform* body = p != nullptr ? p->Body() : nullptr;
  if (body == nullptr) return;
  // Past the corners reached; the finger stays on the stick round them.
  while (!path.empty() && Flat(path.front() - body->Position()).Magnitude() < 0.02f) path.erase(path.begin());
  if (path.empty()) {
    state = State::Aiming;
    aimTime = 0.0f;
    return;
  }
  const jw::Vector3 offset = Flat(path.front() - body->Position());
  const float distance = offset.Magnitude();
  if (p->maxMoveSpeed * p->multipler <= 0.0f || dt <= 0.0f) return;  // no walking before the level sets the speed
  const jw::Vector3 dir = offset * (1.0f / distance);
  // Look where we go, and at the spot on the last stretch; the push follows the turn.
  if (path.size() == 1 && current >= 0) {
    TurnToward(spots[static_cast<size_t>(current)].point - EyePosition(), dt);
  } else {
    TurnToward(dir, dt);
  }
  // As fast as the stick goes, and no further than the corner in one step.
  Push(dir * (distance / dt), dt);
}

void AutoplayBot::Update() {
  const auto begin = std::chrono::steady_clock::now();
  raysThisFrame = 0;
  lookedThisFrame = false;
  walkedThisFrame = false;
  sinceRotation += jw::Time::DeltaTime();
  ReadBackPush(jw::Time::DeltaTime());
  Think(jw::Time::DeltaTime());
  // A thumb that turned nothing this frame comes off the pad; one that pushed nothing, off
  // the stick (the body has arrived).
  if (!lookedThisFrame) LiftFinger();
  if (!walkedThisFrame) LiftWalkFinger();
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
      Press(hud->autoCompleteButton.Get(), &MenuInGame::AutoCompleteOnClick);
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
    // Water off and the body crouched or up as the stand needs before the finger goes on the
    // stick: the HUD's buttons take one tap at a time.
    SetWater(false);
    MenuInGame* hud = MenuInGame::Instance();
    if (hud != nullptr && hud->IsWaterOn()) return;
    if (TempData::isCrouched != stand.crouched) {
      // Only stands a HUD's crouch can reach are chosen crouched.
      if (hud != nullptr && Press(hud->btnCrouch.Get(), &MenuInGame::ToggleCrouch)) ++crouchPresses;
      return;
    }
    Walk(dt);
    return;
  }

  // Aiming and spraying.
  Spot& spot = spots[static_cast<size_t>(current)];
  if (!SpotDirty(spot)) {
    ++spotsCleaned;
    givenUpHere = 0;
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
    // Spots that look clear from here yet do not come clean, one after another: the spray
    // meets this stand badly (a glancing face, an oblong jet across it); walk on.
    if (++givenUpHere >= kGiveUpsPerStand || !PickLocalSpot()) {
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
  if (off < 6.0f) {
    SetWater(true);
    MaybeRotateHose();
  }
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
  jw::CreateObject("Hose", root)->AddComponent<Cleaning>()->playerBody = body;

  // The look pad over the whole screen, as in the game, for the bot's thumb.
  jw::SceneObject* screen = jw::CreateObject("Controls", root);
  screen->AddComponent<jw::Canvas>();
  jw::RectOf(screen);
  jw::SceneObject* padObject = scenekit::UiObject("LookPad", &screen->GetTransform(), {0.5f, 0.5f}, {0, 0}, {});
  jw::RectOf(padObject)->Stretch();
  scenekit::Panel(padObject, jw::Color::Clear(), "rounded:0");
  auto* controls = screen->AddComponent<JoystickController>();
  controls->lookJoystick = padObject->AddComponent<LookPad>();
  // The movement stick in the lower left corner over the pad, as on the HUD.
  jw::SceneObject* stickObject = scenekit::UiObject("Joystick", &screen->GetTransform(), {0.0f, 0.0f}, {260, 260}, {230, 230});
  jw::Image* ring = scenekit::Panel(stickObject, {1, 1, 1, 0.18f}, "circle");
  jw::SceneObject* knob = scenekit::UiObject("Knob", &stickObject->GetTransform(), {0.5f, 0.5f}, {110, 110}, {});
  jw::Image* knobImage = scenekit::Panel(knob, {1, 1, 1, 0.55f}, "circle");
  knobImage->SetRaycastTarget(false);
  auto* joystick = stickObject->AddComponent<Joystick>();
  joystick->imgOuterCircle = ring;
  joystick->imgInnerCircle = knobImage;
  joystick->staticPosition = true;
  controls->hudJoystick = joystick;

  jw::SceneObject* menus = jw::CreateObject("Menus", root);
  menus->AddComponent<MenuToolSelection>();
  EquippedTools::SetCatalogue(std::move(tools));
  auto* manager = menus->AddComponent<MenuManager>();
  jw::SceneObject* hudObject = jw::CreateObject("MenuInGame", &menus->GetTransform());
  auto* hud = hudObject->AddComponent<MenuInGame>();
  jw::SceneObject* hudRoot = jw::CreateObject("Root", &hudObject->GetTransform());
  hud->menuRootObject = hudRoot;
  jw::SceneObject* water = jw::CreateObject("Water", &hudRoot->GetTransform());
  water->AddComponent<jw::Image>();
  hud->waterToggleButton = water->AddComponent<jw::Button>();
  jw::SceneObject* rotate = jw::CreateObject("Rotate", &hudRoot->GetTransform());
  rotate->AddComponent<jw::Image>();
  hud->hoseRotationButton = rotate->AddComponent<jw::Button>();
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
