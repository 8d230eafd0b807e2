/*
 * Checks that pictures of recipes kept on disk are the same as freshly drawn ones. The first test
 * goes through ContentDatabase: it loads once without a cache for the reference, once to fill a
 * folder, then again after each kind of damage to the files. The second works on ThumbnailCache
 * directly, putting a wrong picture under a known key to prove that the file is what gets shown.
 * Both work in a folder of their own and remove it at the end.
 */
#include "game/levels/ThumbnailCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/levels/ContentDatabase.h"
#include "game/levels/RecipeThumbnail.h"
#include "tests/support/ShippedContent.h"

namespace fs = std::filesystem;

namespace {

// mkdtemp writes the unique name over the X's in place, so the pattern is a local array and not a
// pointer to a literal. The result is copied into a path before the array goes out of scope.
fs::path FreshFolder() {
  char pattern[] = "/tmp/jetwash-icons-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr ? fs::path(made) : fs::temp_directory_path();
}

// The pixels of every level's picture, in level order, bit for bit.
std::vector<std::vector<char>> LevelPictures(const ContentDatabase& db) {
  std::vector<std::vector<char>> out;
  for (const LevelData& level : db.Levels().levelList) {
    // The conditional makes a temporary pointer, and binding it to a const reference keeps it
    // alive for the rest of the loop body.
    const auto& texture = level.icon ? level.icon->texture : nullptr;
    if (!texture) {
      // A level without a picture still takes an entry, so index i stays level i and a picture
      // lost on a cached load shows up as a difference.
      out.emplace_back();
      continue;
    }
    const auto pixels = texture->Pixels();
    const auto* bytes = reinterpret_cast<const char*>(pixels.data());
    // The bytes are copied, so the result outlives the database it came from. Comparing bytes also
    // tells apart values that compare equal as floats, such as 0.0 and -0.0.
    out.emplace_back(bytes, bytes + pixels.size_bytes());
  }
  return out;
}

// rfind with position 0 can match only at the start of the name, so this is a prefix test. Other
// files in the folder are left out.
std::vector<fs::path> PictureFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().filename().string().rfind("icon-", 0) == 0) files.push_back(e.path());
  }
  return files;
}

// The smallest recipe that can be drawn: one part, with its mesh already built from the shape. Two
// calls with the same colour give equal recipes holding separate meshes, which the key test relies
// on.
ObjectRecipe OneBox(jw::Color color) {
  ObjectRecipe r;
  r.id = "box";
  PartRecipe p;
  p.objectName = "Box";
  p.shape.kind = jw::ShapeKind::Box;
  p.mesh = jw::MeshBuilder::Build(p.shape);
  p.color = color;
  r.parts.push_back(p);
  return r;
}

// The sizes are compared first because memcmp takes its length from a alone; with a smaller b it
// would read past the end.
bool SamePixels(const jw::Texture2D& a, const jw::Texture2D& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Pixels().data(), b.Pixels().data(), a.Pixels().size_bytes()) == 0;
}

// A load answered from the files shows the very pictures a load without them draws; a damaged
// file is a miss and is written again.
TEST(ThumbnailCacheTest, CachedLoadsShowTheDrawnPicturesAndDamagedFilesAreRedrawn) {
  const fs::path content = jw::test::ShippedContentFolder();
  ASSERT_FALSE(content.empty());
  ContentDatabase uncached;
  ASSERT_TRUE(uncached.Load(content)) << uncached.ErrorText();
  const auto expected = LevelPictures(uncached);
  ASSERT_FALSE(expected.empty());
  // Without a real picture for the first level, the comparisons below could pass on empty entries
  // alone.
  ASSERT_FALSE(expected[0].empty());

  // The subfolder does not exist yet, so the first load also has to create it.
  const fs::path cache = FreshFolder() / "cache";
  {
    ContentDatabase first;
    first.SetCacheFolder(cache);
    ASSERT_TRUE(first.Load(content));
    EXPECT_EQ(LevelPictures(first), expected);
  }
  const std::vector<fs::path> files = PictureFiles(cache);
  ASSERT_FALSE(files.empty());
  for (const auto& e : fs::directory_iterator(cache)) {
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();  // no temporary left
  }

  struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
  };
  // Captureless lambdas convert to the plain function pointer in Damage. The intact case runs
  // first, as a pure read of what the first load wrote. The flipped bit keeps the length, so only
  // a check of the contents can notice it; the other damages change the length.
  const Damage damages[] = {
      {"intact", [](const fs::path&) {}},
      {"one bit flipped", [](const fs::path& f) {
         // Opening for both reading and writing changes the byte in place, where a plain output
         // stream would truncate the file. The seek before the put is needed to switch from
         // reading to writing and to return to byte 100, which the read has passed.
         std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
         s.seekg(100);
         char c = 0;
         s.get(c);
         s.seekp(100);
         s.put(static_cast<char>(c ^ 0x10));
       }},
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"a byte too long", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app).put('x'); }},
      {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
  };
  // One length serves for every file, as the level pictures are expected to take the same space on
  // disk.
  const auto intactSize = fs::file_size(files[0]);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // Every file is damaged in each round. The next round starts from whole files only because
    // this round's load has written them again.
    for (const fs::path& f : files) d.apply(f);
    ContentDatabase again;
    again.SetCacheFolder(cache);
    ASSERT_TRUE(again.Load(content)) << again.ErrorText();
    EXPECT_EQ(LevelPictures(again), expected);
    // For the flipped bit the length never changed, so there the evidence is the picture
    // comparison above.
    for (const fs::path& f : files) EXPECT_EQ(fs::file_size(f), intactSize) << f;  // written again
  }
  fs::remove_all(cache.parent_path());
}

// The picture really comes from the file, keyed by the recipe's look and the size.
TEST(ThumbnailCacheTest, AFileAnswersForItsRecipeAndSizeOnly) {
  const fs::path folder = FreshFolder();
  const ThumbnailCache cache(folder);
  const ObjectRecipe red = OneBox(jw::Color::Red());
  // The folder is empty, so this call misses, draws the box and leaves a file behind.
  const auto drawn = cache.Picture(red, 32);
  ASSERT_NE(drawn, nullptr);
  const auto fresh = RecipeThumbnail::Render(red, 32);
  EXPECT_TRUE(SamePixels(*drawn, *fresh));
  EXPECT_TRUE(fs::exists(cache.FileFor(ThumbnailCache::Key(red, 32))));

  // Another picture under the red box's key is what the next start shows.
  const auto blue = RecipeThumbnail::Render(OneBox(jw::Color::Blue()), 32);
  // Blue pixels under red's key: if Picture drew the box again instead of reading the file, it
  // would come back red.
  cache.Write(ThumbnailCache::Key(red, 32), *blue);
  const auto read = cache.Picture(red, 32);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(SamePixels(*read, *blue));
  // A texture built from a file must also carry the name and wrap mode of a drawn one, not just
  // its pixels.
  EXPECT_EQ(read->Name(), fresh->Name());
  EXPECT_EQ(read->WrapMode(), fresh->WrapMode());

  EXPECT_NE(ThumbnailCache::Key(red, 32), ThumbnailCache::Key(red, 64));
  EXPECT_NE(ThumbnailCache::Key(red, 32), ThumbnailCache::Key(OneBox(jw::Color::Blue()), 32));
  // Shifting a part changes what is drawn, so it must change the key, or a stale picture would be
  // shown.
  ObjectRecipe moved = red;
  moved.parts[0].position.x += 0.5f;
  EXPECT_NE(ThumbnailCache::Key(red, 32), ThumbnailCache::Key(moved, 32));
  // Equal content built separately gives the same key, so the key cannot depend on addresses such
  // as that of the mesh. That is what lets a later run find the file.
  EXPECT_EQ(ThumbnailCache::Key(red, 32), ThumbnailCache::Key(OneBox(jw::Color::Red()), 32));
  EXPECT_EQ(cache.Read(ThumbnailCache::Key(red, 32), 64), nullptr);  // the size is checked too

  // Braces are needed here: with parentheses the line would declare a function.
  const ThumbnailCache none{fs::path()};
  EXPECT_EQ(none.Read(ThumbnailCache::Key(red, 32), 32), nullptr);
  const auto drawnWithout = none.Picture(red, 32);  // no folder: drawn, nothing written
  ASSERT_NE(drawnWithout, nullptr);
  EXPECT_TRUE(SamePixels(*drawnWithout, *fresh));
  EXPECT_EQ(none.Picture(ObjectRecipe{}, 32), nullptr);
  fs::remove_all(folder);
}

}  // namespace
