// The four walls of the garage and their scaling to a level's room size: SetWallPositions
// remembers where each wall stands and multiplies its world position by the size (the height
// too); ResetPosition puts them back. A level must be closed (walls reset) before the next is
// shown, since every SetWallPositions takes a new cache; a reset before the first scaling leaves
// the walls where they are. Scene singleton; main thread only.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "game/model/util/Singleton.h"

class RoomController : public Singleton<RoomController> {
 public:
  // Authored.
  jw::Handle<jw::SceneObject> leftWallTransform;
  jw::Handle<jw::SceneObject> rightWallTransform;
  jw::Handle<jw::SceneObject> frontWallTransform;
  jw::Handle<jw::SceneObject> backWallTransform;

  jw::Vector3 leftWallCachedPosition{};
  jw::Vector3 rightWallCachedPosition{};
  jw::Vector3 fronttWallCachedPosition{};
  jw::Vector3 backWallCachedPosition{};

  void SetWallPositions(float _size);
  void ResetPosition();

 private:
  void CachePosition();
  // A close before any level scaled the walls has nothing to put back (the cache would be 0).
  bool hasCachedPositions = false;
};
