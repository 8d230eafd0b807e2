// One level record, authored in content/levels.json and read-only at run time. Defaults are
// those of a record made without authored values. `levelItemTemplate` builds the level's
// cleanable object; the loader leaves it empty and the cleaning code makes it from
// `levelItemRecipe` (the object recipe the record names).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "game/model/levels/ObjectRecipe.h"

class LevelItem;

// Where a level is played: the garage (indoors), the yard behind the house or the driveway in
// front of it (both outdoors).
enum class LevelPlace { Garage, Yard, Driveway };

struct LevelData {
  std::shared_ptr<jw::Sprite> icon;
  jw::TemplateOf<LevelItem> levelItemTemplate;
  bool outdoor = false;
  // The content's "place"; `outdoor` agrees with it (true unless the garage). A record made in
  // code that sets only `outdoor` is played in the yard (Place()).
  LevelPlace place = LevelPlace::Garage;
  float size = 1.0f;
  float cleanRadiusMultiplier = 1.0f;
  float speedMultiplier = 1.0f;
  std::string levelName = "Car Cleaning";
  jw::Vector3 playerStartPosition{};
  jw::Vector3 playerStartRotation{};
  // Seconds of play a finished job is measured against: three stars within it, two within twice
  // it, one otherwise (StarsFor).
  float parTime = 120.0f;

  LevelPlace Place() const { return place != LevelPlace::Garage ? place : (outdoor ? LevelPlace::Yard : LevelPlace::Garage); }
  // Stars a job finished in `seconds` earns: 0 for none (not finished), else 1 to 3.
  int StarsFor(float seconds) const {
    if (!(seconds > 0.0f)) return 0;
    return seconds <= parTime ? 3 : (seconds <= 2.0f * parTime ? 2 : 1);
  }

  // Content: the recipe of the level's object (none for a record made in code).
  std::shared_ptr<const jetwash::ObjectRecipe> levelItemRecipe;
};
