/*
 * Runs the hose: a ray per physics step finds a part, ComputeFootprint turns the hit into a pixel
 * rectangle, and the part cleans it and reports the dirt removed. SprayStep only changes masks;
 * Update uploads them later, for the selected part and for those the spray has left.
 * AimedFootprint measures the same rectangle in metres without cleaning. Hose sizes are derived
 * from the tool's start sizes and the orientation, and the water state reaches spray and sound
 * through ApplyWater.
 */
#include "game/model/cleaning/Cleaning.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/levels/LevelData.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/tools/EquippedTools.h"

using namespace jetwash;

namespace {

// Truncation toward zero, as the footprint rule wants; values no mask can reach (and NaN)
// become ones far outside every mask instead of undefined conversions.
int TruncToInt(float v) {
  if (!(v == v)) return -(1 << 30);
  // The limits lie well inside int, so taking half a size off a clamped pixel can't overflow
  // either.
  if (v > 1.0e9f) return 1000000000;
  if (v < -1.0e9f) return -1000000000;
  return static_cast<int>(v);
}

}  // namespace

// With uv (0.5, 0.25) on a 512 x 256 mask, a multiplier of 1.5 and a 10 x 40 hose, the pixel is
// (256, 64) and the size 15 x 60, so the corner is (249, 34). Swapped, the size is 60 x 15 from
// that same corner.
Cleaning::Footprint Cleaning::ComputeFootprint(jw::Vector2 uv, int textureWidth, int textureHeight, float multipler,
                                               int hoseWidth, int hoseHeight, jw::Vector3 normal, float yawDegrees,
                                               bool flip) {
  const int px = TruncToInt(uv.x * static_cast<float>(textureWidth));
  const int py = TruncToInt(uv.y * static_cast<float>(textureHeight));
  const int w = TruncToInt(multipler * static_cast<float>(hoseWidth));
  const int h = TruncToInt(multipler * static_cast<float>(hoseHeight));
  const float d = jw::Vector3::Dot(normal, jw::Vector3::Up());
  const float a = std::fmod(yawDegrees, 180.0f);
  // For a unit normal, above 0.4 means tilted less than about 66 degrees from straight up. Yaw is
  // folded to half turns, so 200 counts as 20 and swaps, while 90 does not. The part's flip
  // inverts the result, on walls too.
  const bool swap = flip != (d > 0.4f && (a < 45.0f || a > 135.0f));
  Footprint f;
  f.swapped = swap;
  f.columns = swap ? h : w;
  f.rows = swap ? w : h;
  // Anchored with the unswapped W and H, so a swapped footprint keeps the same corner.
  f.x0 = px - w / 2;
  f.y0 = py - h / 2;
  return f;
}

Cleaning::Cleaning() {
  // The object is finished: the water stops, also when it was turned on again during the wait.
  const auto stop = [](Cleaning& hose) {
    if (hose.isWaterOn) hose.ToggleCleaning(false);
  };
  onAllPartsCleaned = jw::Listen(this, CleaningEvents::Current().allPartsCleaned, stop);
  onLevelWon = jw::Listen(this, CleaningEvents::Current().levelWon, stop);
}

void Cleaning::Awake() {
  if (jw::Camera* cam = jw::Camera::Main()) mainCameraTransform = cam->GetSceneObject();
}

// Null while there is no main camera, so callers have to check.
jw::Transform* Cleaning::CameraTransform() {
  if (!mainCameraTransform) {
    // The camera may be created after the hose; look again rather than stay blind.
    if (jw::Camera* cam = jw::Camera::Main()) mainCameraTransform = cam->GetSceneObject();
  }
  jw::SceneObject* o = mainCameraTransform.Get();
  return o != nullptr ? &o->GetTransform() : nullptr;
}

void Cleaning::Initialize(LevelItem* _levelItem, const LevelData& _levelData) {
  // Has to come before the start sizes are copied below, as it may load new ones from the gun.
  UpdateTool();  // step 1 and, harmlessly, the size rule that step 6 applies anyway
  currentLevelItem = _levelItem;
  // Set directly, not through ToggleCleaning, so no waterChanged goes out from here.
  isWaterOn = false;
  isHoseVertical = false;
  if (_levelItem != nullptr) _levelItem->Initialize(&_levelData);
  multipler = _levelData.cleanRadiusMultiplier;
  currentHoseWidth = startHoseWidth;
  currentHoseHeight = startHoseHeight;
}

void Cleaning::UpdateTool() {
  // With no gun equipped the previous start sizes stay.
  if (const ToolData* gun = EquippedTools::Gun()) {
    startHoseWidth = gun->sizeX;
    startHoseHeight = gun->sizeY;
  }
  ApplyCurrentSizeRule();
}

// Works from the start sizes, not by swapping the current ones, so it can run any number of times:
// 10 x 40 held vertical is 40 x 10 after each call.
void Cleaning::ApplyCurrentSizeRule() {
  currentHoseWidth = isHoseVertical ? startHoseHeight : startHoseWidth;
  currentHoseHeight = isHoseVertical ? startHoseWidth : startHoseHeight;
}

void Cleaning::ToggleCleaning(bool _waterOn) {
  // Compared before the flag is overwritten. A call with the same value still reapplies size,
  // spray and sound, but announces nothing.
  const bool changed = isWaterOn != _waterOn;
  isWaterOn = _waterOn;
  ApplyCurrentSizeRule();
  ApplyWater();
  if (changed) CleaningEvents::Current().waterChanged.Invoke(isWaterOn);
}

void Cleaning::SetPaused(bool _paused) {
  if (paused == _paused) return;
  paused = _paused;
  // Only running water has a spray and a sound to hold or bring back.
  if (isWaterOn) ApplyWater();
}

void Cleaning::ApplyWater() {
  // Water switched on during a pause stays hidden and silent until SetPaused(false) comes back
  // here.
  const bool running = isWaterOn && !paused;
  if (jw::SceneObject* spray = waterSpray.Get()) spray->SetActive(running);
  if (running) {
    AudioController::PlayWaterStart();
  } else {
    AudioController::StopWater();
  }
}

void Cleaning::RollSpray() {
  if (jw::SceneObject* spray = waterSpray.Get()) {
    const jw::Vector3 e = spray->GetTransform().LocalEulerAngles();
    spray->GetTransform().SetLocalEulerAngles({e.x, e.y, isHoseVertical ? 90.0f : 0.0f});
  }
}

void Cleaning::ToggleHoseRotation() {
  // Flipped first, because both the roll and the size rule read it.
  isHoseVertical = !isHoseVertical;
  RollSpray();
  AudioController::PlayWaterRotate();
  ApplyCurrentSizeRule();
}

void Cleaning::AutoCompletePart() {
  // Goes through the level object, so it reaches all of its parts, not only the selected one.
  if (LevelItem* level = currentLevelItem.Get()) level->CleanAll();
}

// Lasts only until the size rule runs again, which a water toggle, a rotation or a tool update
// causes; the start sizes are left alone.
void Cleaning::SetHoseSize(int _width, int _height) {
  currentHoseWidth = isHoseVertical ? _height : _width;
  currentHoseHeight = isHoseVertical ? _width : _height;
}

void Cleaning::FixedUpdate() { SprayStep(); }

void Cleaning::NoteCleanStep(bool _clean) {
  // One step that cleans something, or misses, restarts the count. The cue therefore comes on at
  // the tenth clean step in a row but goes off at once.
  cleanSteps = _clean ? cleanSteps + 1 : 0;
  const bool now = cleanSteps >= kCleanStepsForCue;
  if (now == onCleanSpot) return;
  onCleanSpot = now;
  CleaningEvents::Current().sprayOnCleanSpot.Invoke(now);
}

// Uses the same ray and footprint rule as SprayStep, so the two must change together. The outputs
// mean something only when it returns true.
bool Cleaning::AimedFootprint(float& _longSide, float& _distance) {
  jw::Transform* cam = CameraTransform();
  if (cam == nullptr) return false;
  jw::RaycastHit hit;
  if (!jw::Physics::Raycast(cam->Position(), cam->Forward(), jw::Physics::Infinity, jw::Physics::DefaultRaycastLayers,
                            hit)) {
    return false;
  }
  const LevelItemPart* part = hit.collider != nullptr ? hit.collider->GetComponent<LevelItemPart>() : nullptr;
  const auto* collider = dynamic_cast<const jw::MeshCollider*>(hit.collider);
  if (part == nullptr || collider == nullptr || !collider->SharedMesh() || hit.triangleIndex < 0) return false;
  if (part->textureWidth <= 0 || part->textureHeight <= 0) return false;
  const jw::Mesh& mesh = *collider->SharedMesh();
  const std::vector<uint32_t>& tris = mesh.Triangles();
  const size_t first = static_cast<size_t>(hit.triangleIndex) * 3;
  // The triangle's three indices must all exist, and each vertex needs its own uv.
  if (first + 2 >= tris.size() || mesh.Uv().size() != mesh.Vertices().size()) return false;
  const jw::Transform& t = collider->GetTransform();
  jw::Vector3 p[3];
  jw::Vector2 uv[3];
  for (int k = 0; k < 3; ++k) {
    const uint32_t i = tris[first + static_cast<size_t>(k)];
    if (i >= mesh.Vertices().size()) return false;
    // World positions, so the object's scale is part of the measured length.
    p[k] = t.TransformPoint(mesh.Vertices()[i]);
    uv[k] = mesh.Uv()[i];
  }
  // Metres per unit of u and of v across the hit triangle.
  const jw::Vector3 e1 = p[1] - p[0], e2 = p[2] - p[0];
  const jw::Vector2 d1 = uv[1] - uv[0], d2 = uv[2] - uv[0];
  const float det = d1.x * d2.y - d2.x * d1.y;
  // A triangle with no area in the texture has no usable mapping, and dividing by its determinant
  // would blow up.
  if (std::fabs(det) < 1.0e-12f) return false;
  // Solves the two edges, each a mix of the u and v directions, for one direction at a time. If 2
  // m of surface spans 0.5 of u, perU is 4 m, and 32 columns of a 512 pixel mask are 0.25 m long.
  const float perU = ((e1 * d2.y - e2 * d1.y) / det).Magnitude();
  const float perV = ((e2 * d1.x - e1 * d2.x) / det).Magnitude();
  float yaw = 0.0f;
  if (const jw::SceneObject* body = playerBody.Get()) yaw = body->GetTransform().LocalEulerAngles().y;
  const Footprint f = ComputeFootprint(hit.textureCoord, part->textureWidth, part->textureHeight, multipler,
                                       currentHoseWidth, currentHoseHeight, hit.normal, yaw, part->flip);
  _longSide = std::max(perU * static_cast<float>(f.columns) / static_cast<float>(part->textureWidth),
                       perV * static_cast<float>(f.rows) / static_cast<float>(part->textureHeight));
  _distance = hit.distance;
  return std::isfinite(_longSide) && _longSide > 0.0f && _distance > 0.0f;
}

void Cleaning::SprayStep() {
  if (!isWaterOn || paused) {
    // Dry or paused steps break the clean streak, which also withdraws a cue that was showing.
    NoteCleanStep(false);
    return;
  }
  jw::Transform* cam = CameraTransform();
  if (cam == nullptr) return;
  jw::RaycastHit hit;
  if (jw::Physics::Raycast(cam->Position(), cam->Forward(), jw::Physics::Infinity,
                           jw::Physics::DefaultRaycastLayers, hit)) {
    LevelItemPart* part = hit.collider != nullptr ? hit.collider->GetComponent<LevelItemPart>() : nullptr;
    if (part == nullptr) {  // a wall or the floor: the spray keeps its aim and roll
      NoteCleanStep(false);
      return;
    }
    if (jw::SceneObject* spray = waterSpray.Get()) spray->GetTransform().LookAt(hit.point);
    if (part != selectedPart.Get()) {
      LevelItemPart* previous = selectedPart.Get();
      // The part is selected again, so Update's main path takes over its upload. Removing it here
      // keeps a part from being listed twice or handled by both paths.
      std::erase_if(leftParts, [part](const LeftPart& left) { return left.part.Get() == part; });
      // The old part takes its own half-finished upload cadence along.
      if (previous != nullptr && previous->requiresUpdate) leftParts.push_back({previous, requestUpdateBefore});
      selectedPart = part;
      // Sent after the selection changes, so a listener asking for SelectedPart gets the new one.
      CleaningEvents::Current().partSelected.Invoke(part->PartName());
    }
    float yaw = 0.0f;
    if (const jw::SceneObject* body = playerBody.Get()) yaw = body->GetTransform().LocalEulerAngles().y;
    const Footprint f = ComputeFootprint(hit.textureCoord, part->textureWidth, part->textureHeight, multipler,
                                         currentHoseWidth, currentHoseHeight, hit.normal, yaw, part->flip);
    // A hose scaled below one pixel, such as 10 x 0.05, cleans nothing. It also must not count as
    // a clean spot, hence the same test two lines down.
    const float sum = f.columns >= 1 ? part->CleanFootprint(f.x0, f.y0, f.columns, f.rows) : 0.0f;
    part->Soak(f.x0, f.y0, f.columns, f.rows);
    NoteCleanStep(f.columns >= 1 && sum <= 0.0f);
    // Called with 0 as well. The sum is taken off before the part is asked whether it is finished.
    part->DecreaseDirtAmount(sum);
    part->CheckAllCleaned();
  } else {
    NoteCleanStep(false);
  }
  // Set again each step, since the aim above has just turned the spray.
  RollSpray();
}

void Cleaning::Update() {
  // The selected part's rule, applied to each part the spray left until it has uploaded.
  for (LeftPart& left : leftParts) {
    LevelItemPart* p = left.part.Get();
    if (p == nullptr) continue;
    // A change first seen in this frame only sets the flag; the next frame uploads it.
    if (p->requiresUpdate && left.requestUpdateBefore) p->ApplyTextureChanges(false);
    left.requestUpdateBefore = p->requiresUpdate;
  }
  // Drops destroyed parts and those with nothing left to upload, after the loop so that it never
  // erases while iterating.
  std::erase_if(leftParts, [](const LeftPart& left) { return left.part.Get() == nullptr || !left.part.Get()->requiresUpdate; });

  // The left parts come first because this path returns early when nothing is selected.
  LevelItemPart* part = selectedPart.Get();
  if (part == nullptr) return;
  if (part->requiresUpdate && requestUpdateBefore) {
    part->ApplyTextureChanges();
    requestUpdateBefore = false;
  }
  requestUpdateBefore = part->requiresUpdate;
}
