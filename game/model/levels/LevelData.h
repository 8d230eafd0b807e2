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

struct LevelData {
  std::shared_ptr<jw::Sprite> icon;
  jw::TemplateOf<LevelItem> levelItemTemplate;
  bool outdoor = false;
  float size = 1.0f;
  float cleanRadiusMultiplier = 1.0f;
  float speedMultiplier = 1.0f;
  std::string levelName = "Car Cleaning";
  jw::Vector3 playerStartPosition{};
  jw::Vector3 playerStartRotation{};

  // Content: the recipe of the level's object (none for a record made in code).
  std::shared_ptr<const ObjectRecipe> levelItemRecipe;
};
