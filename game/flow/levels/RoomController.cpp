/*
 * Spreads four walls by scaling their positions and restores them from copies taken just before. A
 * wall whose handle is empty is skipped when moving.
 */
#include "game/flow/levels/RoomController.h"

namespace {

jw::Vector3 PositionOf(const jw::Handle<jw::SceneObject>& wall) {
  const jw::SceneObject* o = wall.Get();
  return o != nullptr ? o->GetTransform().Position() : jw::Vector3{};
}

// Scales about the world origin: at size 1.5 a wall at x = 4 goes to 6, while one at 0 stays.
void Scale(const jw::Handle<jw::SceneObject>& wall, float size) {
  if (jw::SceneObject* o = wall.Get()) o->GetTransform().SetPosition(o->GetTransform().Position() * size);
}

void PlaceAt(const jw::Handle<jw::SceneObject>& wall, jw::Vector3 position) {
  if (jw::SceneObject* o = wall.Get()) o->GetTransform().SetPosition(position);
}

}  // namespace

void RoomController::CachePosition() {
  leftWallCachedPosition = PositionOf(leftWallTransform);
  rightWallCachedPosition = PositionOf(rightWallTransform);
  fronttWallCachedPosition = PositionOf(frontWallTransform);
  backWallCachedPosition = PositionOf(backWallTransform);
  hasCachedPositions = true;
}

void RoomController::SetWallPositions(float _size) {
  // Must come before the scaling, or the reset would return the walls to their scaled places.
  CachePosition();
  Scale(leftWallTransform, _size);
  Scale(rightWallTransform, _size);
  Scale(frontWallTransform, _size);
  Scale(backWallTransform, _size);
}

void RoomController::ResetPosition() {
  // The flag stays set after a reset, so resetting twice just places the walls at the same spots
  // again.
  if (!hasCachedPositions) return;
  PlaceAt(leftWallTransform, leftWallCachedPosition);
  PlaceAt(rightWallTransform, rightWallCachedPosition);
  PlaceAt(frontWallTransform, fronttWallCachedPosition);
  PlaceAt(backWallTransform, backWallCachedPosition);
}
