#include "game/model/levels/ReachCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/ObjectMasks.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

namespace fs = std::filesystem;

namespace {

fs::path ShippedFolder() { return jw::test::ShippedContentFolder(); }


// Every cleanable mask of every recipe, in a fixed order, as the levels get them.
std::vector<std::vector<jw::Color32>> Masks(const ContentDatabase& db) {
  std::vector<std::vector<jw::Color32>> out;
  for (const LevelData& level : db.Levels().levelList) {
    const auto masks = ObjectMasks::Make(*level.levelItemRecipe);
    for (const auto& mask : masks->byPart) {
      if (mask) out.emplace_back(mask->Pixels32().begin(), mask->Pixels32().end());
    }
  }
  return out;
}

// The pixels of every record's icon that is a picture of its object, in a fixed order.
std::vector<std::vector<jw::Color>> Icons(const ContentDatabase& db) {
  std::vector<std::shared_ptr<jw::Sprite>> sprites;
  for (const LevelData& level : db.Levels().levelList) sprites.push_back(level.icon);
  for (const auto& category : db.Tools().toolCategoryDataList) {
    for (const auto& tool : category.toolList) sprites.push_back(tool.icon);
  }
  for (const auto& character : db.Characters()) sprites.push_back(character.objectIcon);
  std::vector<std::vector<jw::Color>> out;
  for (const auto& sprite : sprites) {
    if (sprite && sprite->texture) out.push_back(sprite->texture->GetPixels());
  }
  return out;
}

// One cache file per recipe that has cleanable parts.
size_t CleanableRecipes(const ContentDatabase& db) {
  std::set<const void*> recipes;
  for (const LevelData& level : db.Levels().levelList) {
    for (const PartRecipe& part : level.levelItemRecipe->parts) {
      if (part.reach) recipes.insert(level.levelItemRecipe.get());
    }
  }
  return recipes.size();
}

// The reach files of the folder (the icons' pictures are kept beside them); no temporary may
// be left among any of them.
std::vector<fs::path> CacheFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    if (name.rfind("reach-", 0) == 0) files.push_back(e.path());
  }
  return files;
}

// A load answered from the cache gives the very masks a load without one gives, so every dirt
// pixel stays reachable; a damaged or foreign file is a miss and is written again.
// The icons' pictures kept beside them come back as the very pixels drawn.
TEST(ReachCacheTest, CachedLoadsGiveTheSameMasksAndIconsAndDamagedFilesAreRecomputed) {
  const fs::path content = ShippedFolder();
  ASSERT_FALSE(content.empty());
  ContentDatabase uncached;
  ASSERT_TRUE(uncached.Load(content)) << uncached.ErrorText();
  const auto expected = Masks(uncached);
  ASSERT_FALSE(expected.empty());
  const auto expectedIcons = Icons(uncached);
  ASSERT_FALSE(expectedIcons.empty());

  const jw::test::TempFolder temp;
  const fs::path cache = temp.Path() / "cache";
  {
    ContentDatabase first;
    first.SetCacheFolder(cache);
    ASSERT_TRUE(first.Load(content));
    EXPECT_EQ(Masks(first), expected);
    EXPECT_EQ(Icons(first), expectedIcons);
  }
  {
    ContentDatabase second;  // answered from the files the first load wrote
    second.SetCacheFolder(cache);
    ASSERT_TRUE(second.Load(content));
    EXPECT_EQ(Icons(second), expectedIcons);
  }
  const std::vector<fs::path> files = CacheFiles(cache);
  ASSERT_EQ(files.size(), CleanableRecipes(uncached));

  struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
  };
  const Damage damages[] = {
      {"intact", [](const fs::path&) {}},
      {"one bit flipped", [](const fs::path& f) { jw::test::FlipBits(f, 40, 0x10); }},
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
  };
  const auto intactSize = fs::file_size(files[0]);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    d.apply(files[0]);
    ContentDatabase again;
    again.SetCacheFolder(cache);
    ASSERT_TRUE(again.Load(content)) << again.ErrorText();
    EXPECT_EQ(Masks(again), expected);
    EXPECT_EQ(fs::file_size(files[0]), intactSize);  // a damaged file was written again
  }

  // The answer really comes from the file: one that says nothing of the first level's object
  // is reachable clears all its dirt.
  std::vector<std::pair<int, int>> sizes;
  std::vector<std::vector<uint8_t>> none;
  const ObjectRecipe& first = *uncached.Levels().levelList.at(0).levelItemRecipe;
  for (const PartRecipe& part : first.parts) {
    if (!part.reach) continue;
    sizes.emplace_back(part.mask.width, part.mask.height);
    none.emplace_back(part.reach->count, 0);
  }
  std::optional<uint64_t> key;
  for (const fs::path& file : files) {
    const uint64_t k = std::stoull(file.stem().string().substr(6), nullptr, 16);
    if (ReachCache(cache).Read(k, sizes).has_value()) key = k;
  }
  ASSERT_TRUE(key.has_value()) << "no cache file answers for the first level's object";
  ReachCache(cache).Write(*key, sizes, none);
  ContentDatabase blind;
  blind.SetCacheFolder(cache);
  ASSERT_TRUE(blind.Load(content));
  const auto blindMasks = ObjectMasks::Make(*blind.Levels().levelList.at(0).levelItemRecipe);
  size_t blindParts = 0;
  for (const auto& mask : blindMasks->byPart) {
    if (!mask) continue;
    ++blindParts;
    for (const jw::Color32& c : mask->Pixels32()) ASSERT_EQ(c.r, 0);
  }
  EXPECT_EQ(blindParts, sizes.size());
}

TEST(ReachCacheTest, ReadMissesOnOtherSizesOrKeysAndWithoutAFolder) {
  const jw::test::TempFolder temp;
  const fs::path folder = temp.Path();
  const ReachCache cache(folder);
  const std::vector<std::pair<int, int>> sizes{{3, 2}, {9, 1}};
  const std::vector<std::vector<uint8_t>> reach{{1, 0, 1, 1, 0, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 0}};
  cache.Write(7, sizes, reach);
  const auto back = cache.Read(7, sizes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, reach);
  // Packed as the parts keep them, the same bits (and nothing set past the last pixel).
  const auto bits = cache.ReadBits(7, sizes);
  ASSERT_TRUE(bits.has_value());
  ASSERT_EQ(bits->size(), reach.size());
  for (size_t i = 0; i < reach.size(); ++i) {
    const ReachBits packed = ReachBits::Pack(reach[i]);
    EXPECT_EQ((*bits)[i].count, packed.count);
    EXPECT_EQ((*bits)[i].words, packed.words);
  }
  EXPECT_FALSE(cache.Read(8, sizes).has_value());
  EXPECT_FALSE(cache.Read(7, {{2, 3}, {9, 1}}).has_value());
  EXPECT_FALSE(cache.Read(7, {{3, 2}}).has_value());
  EXPECT_FALSE(ReachCache(fs::path()).Read(7, sizes).has_value());
  ReachCache(fs::path()).Write(7, sizes, reach);  // no folder: nothing happens
}

}  // namespace
