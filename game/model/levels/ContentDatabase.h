// The authored game data, loaded from the content folder at start:
//   levels.json       the level list (LevelContainer)
//   tools.json        the tool catalogue (ToolDataContainer)
//   characters.json   the character records (CharacterData::Data)
//   objects/<id>.json object recipes: the level objects and the tool and character models
// Load validates everything and is all or nothing: on any violation nothing is kept and
// Errors() holds one message per violation, each naming the file and the field. Loading
// builds every recipe's meshes and fixes every cleanable part's mask size and reach (in
// parallel); the masks are made from those when a level needs them (ObjectMasks), and level
// starts copy them. A record without an "icon" gets a picture of its
// object (RecipeThumbnail); with one, a named image. Tool and character models get their
// templates here; a level's levelItemTemplate is left for the cleaning code (LevelObjectFactory).
// Dirt no spray can reach (mask pixels outside the mesh's UV charts, surfaces no standing or
// crouching player can see) is left out of the masks (each part's reach bits), so every level
// can be finished.
// Which pixels those are is kept in the cache folder between runs (ReachCache), keyed by the
// geometry, so only the first start after a change casts the rays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/model/economy/CharacterData.h"
#include "game/model/levels/LevelContainer.h"
#include "game/model/levels/ObjectRecipe.h"
#include "game/model/tools/ToolDataContainer.h"

namespace jetwash {

class ContentReader;

class ContentDatabase {
 public:
  // Where the content is: `overrideFolder` when given (it must hold levels.json), else
  // $JETWASH_CONTENT_DIR, else $JETWASH_SOURCE_DIR/content (tests), else "content" next to the
  // executable or up to two folders above it (every build folder links <build>/content to the
  // source tree's), or ../share/jetwash/content (an install), else ./content.
  static std::optional<std::filesystem::path> FindContentFolder(const std::filesystem::path& overrideFolder = {});

  // Where reach answers are kept between runs (ReachCache); empty (the default): none.
  void SetCacheFolder(std::filesystem::path folder) { cacheFolder = std::move(folder); }
  // Reads, checks and builds the meshes, but casts no reach rays and draws no icons: the slow
  // part of a load without a cache. Every mask pixel then counts as reachable and a record
  // without an "icon" gets a sprite with no picture. For checking content, not for play.
  void SetCheckOnly(bool check) { checkOnly = check; }
  bool Load(const std::filesystem::path& folder);
  bool Loaded() const { return loaded; }
  const std::vector<std::string>& Errors() const { return errors; }
  // All messages, one per line.
  std::string ErrorText() const;

  const LevelContainer& Levels() const { return levels; }
  const ToolDataContainer& Tools() const { return tools; }
  const std::vector<CharacterData::Data>& Characters() const { return characters; }
  std::shared_ptr<const ObjectRecipe> FindRecipe(const std::string& id) const;
  const std::filesystem::path& Folder() const { return folder; }

  // The process-wide content of the game: loaded on the first call from FindContentFolder()
  // (errors logged, none returned on failure); tests and the app may install their own.
  static std::shared_ptr<const ContentDatabase> Shared();
  static void SetShared(std::shared_ptr<const ContentDatabase> database);
  // The cache folder the shared content loads with; set before the first Shared().
  static void SetSharedCacheFolder(const std::filesystem::path& cache);

  // Where a player can stand and look from, in the object's own space: the floor under its
  // lowest point, eyes at standing and crouching height, outside its footprint.
  struct ReachScene;
  // The whole object (every part's mesh in its recipe pose) ready for reach queries. The
  // recipe's meshes must be built.
  static std::shared_ptr<const ReachScene> MakeReachScene(const ObjectRecipe& recipe);
  // One byte per mask pixel of parts[partIndex] (x + y * width): 1 where a spray can clean it -
  // on a UV triangle, at a point some player eye sees, or within two pixels of such a pixel
  // (the hose's footprint reaches that far past the point it hits). Needs the part's mesh and
  // mask size.
  static std::vector<uint8_t> ReachablePixels(const ReachScene& scene, const ObjectRecipe& recipe, size_t partIndex);

 private:
  void LoadRecipes(const std::filesystem::path& objectsFolder);
  std::shared_ptr<ObjectRecipe> ReadRecipe(ContentReader& reader, const nlohmann::json& root, const std::string& stem);
  void LoadLevels(const std::filesystem::path& file);
  void LoadTools(const std::filesystem::path& file);
  void LoadCharacters(const std::filesystem::path& file);
  std::shared_ptr<const ObjectRecipe> Recipe(ContentReader& reader, const std::string& field, const std::string& id);
  void BuildAssets();
  // The record's "icon": a named image when given, else a picture of `recipe` made in BuildAssets.
  std::shared_ptr<jw::Sprite> Icon(ContentReader& reader, const nlohmann::json& obj, const std::string& path,
                                   const std::string& name, std::shared_ptr<const ObjectRecipe> recipe);

  std::filesystem::path folder;
  std::filesystem::path cacheFolder;
  bool checkOnly = false;
  std::vector<std::string> errors;
  bool loaded = false;
  LevelContainer levels;
  ToolDataContainer tools;
  std::vector<CharacterData::Data> characters;
  std::map<std::string, std::shared_ptr<ObjectRecipe>> recipes;
  std::set<std::string> brokenRecipes;
  struct IconJob {
    std::shared_ptr<jw::Sprite> sprite;
    std::shared_ptr<const ObjectRecipe> recipe;
  };
  std::vector<IconJob> iconJobs;  // reported already: references to them stay quiet
};

}  // namespace jetwash
