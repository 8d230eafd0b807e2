#include "game/model/levels/RecipeThumbnail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/BytesHash.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

namespace {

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

TEST(RecipeThumbnailTest, DrawsTheObjectInItsColourOnAClearBackground) {
  const auto tex = RecipeThumbnail::Render(OneBox(jw::Color::Red()), 32);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Width(), 32);
  EXPECT_EQ(tex->Format(), jw::TextureFormat::RGBA8);  // as the interface samples it, a quarter of float
  const jw::Color centre = tex->GetPixel(16, 16);
  EXPECT_EQ(centre.a, 1.0f);
  EXPECT_GT(centre.r, 0.4f);
  EXPECT_EQ(centre.g, 0.0f);
  EXPECT_EQ(tex->GetPixel(0, 0), jw::Color::Clear());
  EXPECT_EQ(tex->GetPixel(31, 31), jw::Color::Clear());
  int covered = 0;
  for (const jw::Color& c : tex->GetPixels()) covered += c.a > 0.0f ? 1 : 0;
  EXPECT_GT(covered, 32 * 32 / 3);  // fitted to the picture, not a speck
}

TEST(RecipeThumbnailTest, LitFacesDifferSoTheShapeReads) {
  const auto tex = RecipeThumbnail::Render(OneBox(jw::Color::White()), 64);
  float lo = 1.0f, hi = 0.0f;
  for (const jw::Color& c : tex->GetPixels()) {
    if (c.a < 1.0f) continue;
    lo = std::min(lo, c.r);
    hi = std::max(hi, c.r);
  }
  EXPECT_GT(hi - lo, 0.1f);
}

TEST(RecipeThumbnailTest, NothingToDrawGivesNone) {
  ObjectRecipe empty;
  EXPECT_EQ(RecipeThumbnail::Render(empty), nullptr);
  ObjectRecipe unbuilt = OneBox(jw::Color::Red());
  unbuilt.parts[0].mesh = nullptr;
  EXPECT_EQ(RecipeThumbnail::Render(unbuilt), nullptr);
}


void Flip(const std::filesystem::path& f) { jw::test::FlipBits(f, 100, 0x10); }

// A kept picture is the drawn one; a damaged file is drawn and written again; what the picture
// is drawn from is in its key.
TEST(RecipeThumbnailTest, KeptPicturesAreTheDrawnOnesAndDamagedFilesAreMisses) {
  const jw::test::TempFolder temp;
  const std::filesystem::path folder = temp.Path() / "cache";
  const ObjectRecipe red = OneBox(jw::Color::Red());
  const auto drawn = RecipeThumbnail::Render(red, 32);
  ASSERT_NE(drawn, nullptr);
  const std::filesystem::path file = RecipeThumbnail::FileFor(folder, RecipeThumbnail::Key(red, 32));

  const auto first = RecipeThumbnail::Render(red, folder, 32);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPixels(), drawn->GetPixels());
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  const auto size = std::filesystem::file_size(file);

  struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path&);
  };
  const Damage damages[] = {
      {"intact", [](const std::filesystem::path&) {}},
      {"one bit flipped", Flip},
      {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
      {"empty", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 0); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    d.apply(file);
    const auto again = RecipeThumbnail::Render(red, folder, 32);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPixels(), drawn->GetPixels());
    EXPECT_EQ(again->Name(), drawn->Name());
    EXPECT_EQ(std::filesystem::file_size(file), size);  // a damaged file was written again
  }

  // The answer really comes from the file: one whose colour for the centre pixel says green
  // gives green there. (The file: a 24-byte header, the colour count, the colours, one 16-bit
  // index per pixel, the checksum.)
  {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t colours = 0;
    std::memcpy(&colours, bytes.data() + 24, 4);
    ASSERT_EQ(bytes.size(), 24 + 4 + colours * sizeof(jw::Color32) + 32 * 32 * 2 + 8);
    uint16_t centre = 0;
    std::memcpy(&centre, bytes.data() + 28 + colours * sizeof(jw::Color32) + (16 + 16 * 32) * 2, 2);
    ASSERT_LT(centre, colours);
    const jw::Color32 green = jw::Color32::From(jw::Color::Green());
    std::memcpy(bytes.data() + 28 + centre * sizeof(jw::Color32), &green, sizeof green);
    const uint64_t sum = jw::BytesHash::Of(bytes.data(), bytes.size() - 8);
    std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(RecipeThumbnail::Render(red, folder, 32)->GetPixel(16, 16), jw::Color::Green());

  // Another object's picture, or another size, is another key; a file under the wrong name is a miss.
  const ObjectRecipe blue = OneBox(jw::Color::Blue());
  EXPECT_NE(RecipeThumbnail::Key(blue, 32), RecipeThumbnail::Key(red, 32));
  EXPECT_NE(RecipeThumbnail::Key(red, 64), RecipeThumbnail::Key(red, 32));
  ASSERT_NE(RecipeThumbnail::Render(blue, folder, 32), nullptr);
  std::filesystem::rename(RecipeThumbnail::FileFor(folder, RecipeThumbnail::Key(blue, 32)), file);
  EXPECT_EQ(RecipeThumbnail::Render(red, folder, 32)->GetPixels(), drawn->GetPixels());
}

TEST(RecipeThumbnailTest, NoFolderOrNothingToDrawKeepsNothing) {
  EXPECT_NE(RecipeThumbnail::Render(OneBox(jw::Color::Red()), std::filesystem::path(), 32), nullptr);
  const jw::test::TempFolder temp;
  const std::filesystem::path folder = temp.Path();
  EXPECT_EQ(RecipeThumbnail::Render(ObjectRecipe{}, folder), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
