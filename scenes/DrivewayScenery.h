// The third place, outdoors in front of the house: block paving under the level's object, lawn
// either side, the house front with its garage door, front door and windows under a roof, a
// low wall and the pavement at the street, a hedge, a neighbour's fence and a street lamp.
// Everything stands on the floor at y = 0 round the origin, where the object stands; the
// paving and the lawn take the player's ground ray. Built for the main scene and the sandbox.
#pragma once

#include "engine/core/SceneObject.h"

namespace scenekit {

jw::SceneObject* BuildDrivewayScenery(jw::Transform* parent, const char* name = "DrivewayEnvironment");

}  // namespace scenekit
