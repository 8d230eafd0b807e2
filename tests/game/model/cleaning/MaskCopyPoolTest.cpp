#include "game/model/cleaning/MaskCopyPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/LevelObjectFactory.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

namespace {

constexpr size_t kDefaultIdleLimit = size_t{512} << 20;

// Bytes a level start of these mask sizes copies: 4 per pixel of RGBA8 copy, 1 of flags.
size_t SetBytes(const std::vector<std::pair<int, int>>& sizes) {
  size_t bytes = 0;
  for (const auto& [w, h] : sizes) bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * (sizeof(jw::Color32) + 1);
  return bytes;
}

// A plane part per size, each with its own mask whose red varies per pixel, plus one part
// without dirt (which copies nothing).
std::shared_ptr<const ObjectRecipe> Recipe(const std::vector<std::pair<int, int>>& sizes) {
  auto recipe = std::make_shared<ObjectRecipe>();
  recipe->id = "pooltest";
  for (size_t i = 0; i <= sizes.size(); ++i) {
    PartRecipe p;
    p.objectName = "Part" + std::to_string(i);
    p._partName = p.objectName;
    p.shape.kind = jw::ShapeKind::Plane;
    p.mesh = jw::MeshBuilder::Build(p.shape);
    p.position = {static_cast<float>(i) * 2.0f, 0.0f, 0.0f};
    if (i == sizes.size()) {
      p.cleanable = false;
    } else {
      const auto [w, h] = sizes[i];
      p.dirtMask = jw::Texture2D::Create(w, h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) p.dirtMask->SetPixel(x, y, jw::Color(static_cast<float>((x + 3 * y) % 7) / 7.0f, 0, 0, 1));
      }
    }
    recipe->parts.push_back(std::move(p));
  }
  return recipe;
}

size_t Made(const MaskCopyPool::Counts& before) {
  const MaskCopyPool::Counts now = MaskCopyPool::Totals();
  return (now.copiesMade - before.copiesMade) + (now.flagsMade - before.flagsMade);
}

class MaskCopyPoolTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    MaskCopyPool::SetIdleLimitBytes(kDefaultIdleLimit);
    MaskCopyPool::Clear();
  }
  void TearDown() override {
    MaskCopyPool::SetIdleLimitBytes(kDefaultIdleLimit);
    MaskCopyPool::Clear();
  }
  // Template built and every part initialised, as ShowLevel does.
  static LevelItem* StartLevel(const std::shared_ptr<const ObjectRecipe>& recipe) {
    LevelItem* level = LevelObjectFactory::MakeTemplate(recipe).Instantiate(nullptr);
    level->Initialize(nullptr);
    return level;
  }

  const std::vector<std::pair<int, int>> sizes{{64, 64}, {64, 64}, {32, 16}, {128, 8}};
};

TEST_F(MaskCopyPoolTest, FirstLevelStartTakesEveryCopyFromAWarmedPoolAndOnlyFromIt) {
  const auto recipe = Recipe(sizes);
  struct Case {
    bool warm;
    size_t expectMade;
  };
  for (const Case c : {Case{false, 2 * sizes.size()}, Case{true, 0}}) {
    SCOPED_TRACE(c.warm ? "warmed" : "cold");
    MaskCopyPool::Clear();
    if (c.warm) {
      EXPECT_EQ(MaskCopyPool::Warm(*recipe), SetBytes(sizes));
    }
    const MaskCopyPool::Counts before = MaskCopyPool::Totals();
    LevelItem* level = StartLevel(recipe);
    EXPECT_EQ(Made(before), c.expectMade);
    EXPECT_EQ(MaskCopyPool::IdleBytes(), 0u);  // the level took the whole warmed set
    ASSERT_EQ(level->levelItemParts.size(), sizes.size());

    // The reused memory holds the source's pixels, not the warm-up's fill, and counts them.
    float total = 0.0f;
    for (size_t i = 0; i < sizes.size(); ++i) {
      const LevelItemPart* part = level->levelItemParts[i].Get();
      const jw::Texture2D& source = *recipe->parts[i].dirtMask;
      ASSERT_EQ(part->textureWidth, source.Width());
      ASSERT_EQ(part->textureHeight, source.Height());
      EXPECT_EQ(part->DirtMaskTexture()->GetPixels(), source.ConvertedTo(jw::TextureFormat::RGBA8)->GetPixels());
      // Still to be sent whole (pending, or applied and not taken).
      EXPECT_EQ(jw::RectInt::Union(part->DirtMaskTexture()->PendingRect(), part->DirtMaskTexture()->UploadedRect()),
                (jw::RectInt{0, 0, source.Width(), source.Height()}));
      EXPECT_FALSE(part->IsPixelCleaned(source.Width() - 1, source.Height() - 1));
      EXPECT_FLOAT_EQ(part->DirtAmountTotal(), LevelItemPart::SumRed(source));
      total += part->DirtAmountTotal();
    }
    EXPECT_FLOAT_EQ(level->dirtAmountTotal, total);
    level->DestroyLevel();
    StepFrame();
  }
}

// What the renderer keeps of each texture, by the rules it follows (engine/gl's texture cache):
// a texture id it has not seen is sent whole; a version it has not drawn sends the applied
// rectangle; otherwise nothing is sent and the copy it holds is drawn.
class SentTextures {
 public:
  void Draw(jw::Texture2D& t) {
    auto it = sent.find(t.Id());
    if (it == sent.end()) {
      t.TakeAllChanges();
      sent[t.Id()] = {t.Version(), t.GetPixels()};
      return;
    }
    if (it->second.version == t.Version()) return;
    it->second.version = t.Version();
    const jw::RectInt r = t.TakeDirtyRect();
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) it->second.pixels[static_cast<size_t>(x + y * t.Width())] = t.GetPixel(x, y);
    }
  }
  // What the screen shows of the texture.
  const std::vector<jw::Color>& Shown(const jw::Texture2D& t) const { return sent.at(t.Id()).pixels; }

 private:
  struct Copy {
    uint64_t version = 0;
    std::vector<jw::Color> pixels;
  };
  std::unordered_map<uint64_t, Copy> sent;
};

TEST_F(MaskCopyPoolTest, AReusedCopyIsSentAgainBeforeItIsDrawn) {
  const auto recipe = Recipe(sizes);
  SentTextures screen;
  // The first play: drawn, then scrubbed clean, the way a part uploads its stamps.
  LevelItem* first = StartLevel(recipe);
  std::vector<uint64_t> ids;
  for (const auto& handle : first->levelItemParts) {
    jw::Texture2D& mask = *handle->DirtMaskTexture();
    ids.push_back(mask.Id());
    screen.Draw(mask);
    for (jw::Color32& c : mask.Pixels32()) c = jw::Color32{0, 0, 0, 255};
    mask.MarkAllDirty();
    mask.Apply();
    screen.Draw(mask);
  }
  first->DestroyLevel();
  StepFrame();

  // The replay reuses the same textures (the renderer still knows them) and must show them
  // as dirty as they are counted.
  const MaskCopyPool::Counts before = MaskCopyPool::Totals();
  LevelItem* replay = StartLevel(recipe);
  EXPECT_EQ(MaskCopyPool::Totals().copiesReused - before.copiesReused, sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    jw::Texture2D& mask = *replay->levelItemParts[i]->DirtMaskTexture();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), mask.Id()), 1) << i;
    screen.Draw(mask);
    EXPECT_TRUE(screen.Shown(mask) == recipe->parts[i].dirtMask->ConvertedTo(jw::TextureFormat::RGBA8)->GetPixels())
        << "part " << i << " shows the last play's mask";
  }
}

TEST_F(MaskCopyPoolTest, WarmHoldsOneLevelsSetAtMost) {
  const auto recipe = Recipe(sizes);
  const size_t set = SetBytes(sizes);
  EXPECT_EQ(MaskCopyPool::Warm(*recipe), set);
  EXPECT_EQ(MaskCopyPool::IdleBytes(), set);
  // Again, and from two threads at once: what is idle counts, nothing is added.
  EXPECT_EQ(MaskCopyPool::Warm(*recipe), 0u);
  std::thread a([&] { MaskCopyPool::Warm(*recipe); });
  std::thread b([&] { MaskCopyPool::Warm(*recipe); });
  a.join();
  b.join();
  EXPECT_EQ(MaskCopyPool::IdleBytes(), set);

  // A closed level's copies are what the next start needs: warming after it adds nothing.
  LevelItem* level = StartLevel(recipe);
  EXPECT_EQ(MaskCopyPool::IdleBytes(), 0u);
  level->DestroyLevel();
  StepFrame();
  EXPECT_EQ(MaskCopyPool::IdleBytes(), set);
  EXPECT_EQ(MaskCopyPool::Warm(*recipe), 0u);
  EXPECT_EQ(MaskCopyPool::IdleBytes(), set);
}

TEST_F(MaskCopyPoolTest, WarmNeverTakesTheIdleBytesPastTheCap) {
  const auto recipe = Recipe(sizes);
  // Room for one 64 x 64 copy and a little: copies go first, flags only where they still fit.
  const size_t limit = 64 * 64 * sizeof(jw::Color32) + 1000;
  MaskCopyPool::SetIdleLimitBytes(limit);
  const size_t warmed = MaskCopyPool::Warm(*recipe);
  EXPECT_GT(warmed, 0u);
  EXPECT_LE(warmed, limit);
  EXPECT_EQ(MaskCopyPool::IdleBytes(), warmed);
  // With the cap reached, nothing more.
  EXPECT_EQ(MaskCopyPool::Warm(*recipe), 0u);
  MaskCopyPool::SetIdleLimitBytes(0);
  EXPECT_EQ(MaskCopyPool::Warm(*recipe), 0u);
  EXPECT_EQ(MaskCopyPool::IdleBytes(), 0u);

  // A partly warmed pool still starts the level correctly; the rest is made fresh.
  MaskCopyPool::SetIdleLimitBytes(limit);
  MaskCopyPool::Warm(*recipe);
  const MaskCopyPool::Counts before = MaskCopyPool::Totals();
  LevelItem* level = StartLevel(recipe);
  EXPECT_GT(Made(before), 0u);
  EXPECT_LT(Made(before), 2 * sizes.size());
  EXPECT_EQ(level->levelItemParts.size(), sizes.size());
}

TEST_F(MaskCopyPoolTest, WarmOnAWorkerThreadHandsOverToTheMainThreadsLevelStart) {
  const auto recipe = Recipe(sizes);
  size_t warmed = 0;
  std::thread worker([&] { warmed = MaskCopyPool::Warm(*recipe); });
  worker.join();
  EXPECT_EQ(warmed, SetBytes(sizes));
  const MaskCopyPool::Counts before = MaskCopyPool::Totals();
  StartLevel(recipe);
  EXPECT_EQ(Made(before), 0u);
}

TEST_F(MaskCopyPoolTest, FlagsGoToTheSmallestIdleArrayThatFits) {
  MaskCopyPool::ReturnFlags(std::vector<uint8_t>(1000, 1));
  MaskCopyPool::ReturnFlags(std::vector<uint8_t>(100, 1));
  const MaskCopyPool::Counts before = MaskCopyPool::Totals();
  const std::vector<uint8_t> small = MaskCopyPool::TakeFlags(50);
  const std::vector<uint8_t> large = MaskCopyPool::TakeFlags(1000);
  EXPECT_EQ(Made(before), 0u);
  EXPECT_EQ(small.size(), 50u);
  EXPECT_EQ(large.size(), 1000u);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t f) { return f == 0; }));
  EXPECT_TRUE(std::all_of(large.begin(), large.end(), [](uint8_t f) { return f == 0; }));
}

// Content with a small level first and the shipped car second.
class MaskCopyPoolContentTest : public MaskCopyPoolTest {
 protected:
  jw::test::TempFolder folder;
  ContentDatabase content;

  bool Load() {
    const auto shipped = ContentDatabase::FindContentFolder();
    if (!shipped) return false;
    std::filesystem::copy(*shipped, folder.Path(), std::filesystem::copy_options::recursive);
    std::ofstream(folder.Path() / "objects" / "tiny.json")
        << R"({"name": "Tiny", "parts": [{"name": "Plate", "_partName": "Plate", "shape": {"type": "plane"}, "mask": {"size": 8, "seed": 1}}]})";
    std::ofstream(folder.Path() / "levels.json") << R"({"levelList": [
        {"levelName": "Tiny", "recipe": "tiny"}, {"levelName": "Car", "recipe": "car_hatchback"}]})";
    return content.Load(folder.Path());
  }
};

TEST_F(MaskCopyPoolContentTest, WarmsTheChosenLevelOfLoadedContentOnly) {
  ASSERT_TRUE(Load()) << content.ErrorText();
  EXPECT_EQ(MaskCopyPool::LargestLevel(content), 1);

  EXPECT_EQ(MaskCopyPool::Warm(content, 0), SetBytes({{8, 8}}));
  MaskCopyPool::Clear();
  const size_t car = MaskCopyPool::Warm(content, MaskCopyPool::LargestLevel(content));
  EXPECT_GT(car, SetBytes({{8, 8}}));
  EXPECT_EQ(MaskCopyPool::IdleBytes(), car);

  // The car's real level start, from the record's own template, makes nothing fresh.
  const LevelContainer levels = LevelObjectFactory::WithTemplates(content.Levels());
  const MaskCopyPool::Counts before = MaskCopyPool::Totals();
  LevelItem* level = levels.levelList.at(1).levelItemTemplate.Instantiate(nullptr);
  level->Initialize(&levels.levelList[1]);
  EXPECT_EQ(Made(before), 0u);
  EXPECT_EQ(MaskCopyPool::IdleBytes(), 0u);
}

// Level after level, the pool keeps the last two levels' copies and no more: a replay starts
// warm, and a long session does not hoard a copy of every mask size it met.
TEST_F(MaskCopyPoolContentTest, AFittedPoolKeepsTheLastTwoLevelsIdleAndNoMore) {
  const auto shipped = ContentDatabase::FindContentFolder();
  ASSERT_TRUE(shipped);
  std::filesystem::copy(*shipped, folder.Path(), std::filesystem::copy_options::recursive);
  std::string list;
  for (const int side : {256, 248, 240}) {
    const std::string name = "plate" + std::to_string(side);
    std::ofstream(folder.Path() / "objects" / (name + ".json"))
        << R"({"name": ")" << name << R"(", "parts": [{"name": "Plate", "_partName": "Plate", "shape": {"type": "plane"},)"
        << R"( "mask": {"size": )" << side << R"(, "seed": 1}}]})";
    list += std::string(list.empty() ? "" : ", ") + R"({"levelName": ")" + name + R"(", "recipe": ")" + name + R"("})";
  }
  std::ofstream(folder.Path() / "levels.json") << R"({"levelList": [)" << list << "]}";
  ASSERT_TRUE(content.Load(folder.Path())) << content.ErrorText();
  const size_t largest = MaskCopyPool::LevelBytes(content, MaskCopyPool::LargestLevel(content));
  ASSERT_GT(largest, 0u);
  const LevelContainer levels = LevelObjectFactory::WithTemplates(content.Levels());
  const auto play = [&](int index) {
    const MaskCopyPool::Counts before = MaskCopyPool::Totals();
    LevelItem* level = levels.levelList.at(static_cast<size_t>(index)).levelItemTemplate.Instantiate(nullptr);
    level->Initialize(&levels.levelList[static_cast<size_t>(index)]);
    const size_t made = Made(before);
    level->DestroyLevel();
    StepFrame();
    return made;
  };
  struct Case {
    const char* name;
    bool fitted;
  };
  for (const Case c : {Case{"unfitted", false}, Case{"fitted", true}}) {
    SCOPED_TRACE(c.name);
    MaskCopyPool::Clear();
    if (c.fitted) MaskCopyPool::FitIdleLimitTo(content);
    for (int i = 0; i < 3; ++i) EXPECT_GT(play(i), 0u);  // three objects, three sizes: all cold
    EXPECT_EQ(play(2), 0u);  // a replay of the last starts warm
    EXPECT_EQ(play(1), 0u);  // so does the one before it
    if (c.fitted) {
      EXPECT_LE(MaskCopyPool::IdleBytes(), 2 * largest);
    } else {
      EXPECT_GT(MaskCopyPool::IdleBytes(), 2 * largest);  // what the fit is for
    }
  }
}

TEST_F(MaskCopyPoolContentTest, NoSuchLevelOrNoContentWarmsNothing) {
  const ContentDatabase empty;
  EXPECT_EQ(MaskCopyPool::Warm(empty, 0), 0u);
  EXPECT_EQ(MaskCopyPool::LargestLevel(empty), -1);
  ASSERT_TRUE(Load()) << content.ErrorText();
  for (const int index : {-1, 2, 1000}) EXPECT_EQ(MaskCopyPool::Warm(content, index), 0u) << index;
  EXPECT_EQ(MaskCopyPool::IdleBytes(), 0u);
  // No level to fit the cap to: it stays, and a level still warms.
  MaskCopyPool::FitIdleLimitTo(empty);
  EXPECT_GT(MaskCopyPool::Warm(content, 1), 0u);
}

}  // namespace
