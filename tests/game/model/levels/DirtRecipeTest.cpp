// Each kind of dirt lands where it belongs on a small object built in code: mud low, droppings
// on tops open to the sky, rust streaks on upright faces, a tag only inside its area, grime
// along the seams, a film of the asked share, moss favouring what faces up, lichen spots; the
// mask's blue names the kind, nothing spreads more than two pixels off the charts, and the same
// recipe paints the same bytes.
#include "game/model/levels/DirtRecipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MaskGenerator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/UvChartCoverage.h"
#include "game/model/levels/ObjectMasks.h"
#include "game/model/levels/ObjectRecipe.h"

using namespace jetwash;

namespace {

using jw::Vector3;

// Builds the mesh here because the painter and Texels both work from the part's mesh. The shape is
// moved into the part first, so the mesh must be built from p.shape and not from the emptied
// parameter.
PartRecipe Part(const char* name, jw::ShapeParams shape, Vector3 position, int maskSize, std::vector<DirtLayer> dirt) {
  PartRecipe p;
  p.objectName = name;
  p._partName = name;
  p.shape = std::move(shape);
  p.position = position;
  p.mesh = jw::MeshBuilder::Build(p.shape);
  p.mask.width = p.mask.height = maskSize;
  p.mask.seed = 7;
  p.dirt = std::move(dirt);
  return p;
}

jw::ShapeParams Box(Vector3 size) {
  jw::ShapeParams s;
  s.kind = jw::ShapeKind::Box;
  s.size = size;
  return s;
}

// Starts from the kind's defaults and pins the seed, so each test sets only the values it is about
// and gets the same pattern on every run.
DirtLayer Layer(DirtKind kind) {
  DirtLayer l = DirtLayer::Defaults(kind);
  l.seed = 99;
  return l;
}

// Where each mask pixel lies: its triangle, point and face normal in the object's space.
struct Texels {
  int w = 0, h = 0;
  // Index of the triangle under each pixel, row by row; negative where no triangle lies.
  std::vector<int32_t> map;
  // Filled only for pixels on a chart, so ask On before reading either.
  std::vector<Vector3> point, normal;

  explicit Texels(const PartRecipe& part) : w(part.mask.width), h(part.mask.height) {
    map = jw::UvChartCoverage::TriangleMap(*part.mesh, w, h);
    point.resize(map.size());
    normal.resize(map.size());
    // The part's own transform, which takes mesh coordinates to the object's space; heights in the
    // tests are therefore measured on the placed object and not from the mesh's origin.
    const jw::Matrix4x4 m = jw::Matrix4x4::TRS(part.position, jw::Quaternion::Euler(part.eulerAngles), part.scale);
    const auto& v = part.mesh->Vertices();
    const auto& n = part.mesh->Normals();
    const auto& uv = part.mesh->Uv();
    const auto& t = part.mesh->Triangles();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(x + y * w);
        if (map[i] < 0) continue;
        // Three indices per triangle, so triangle 5 has its corners at entries 15, 16 and 17.
        const size_t k = static_cast<size_t>(map[i]) * 3;
        float w0 = 1, w1 = 0, w2 = 0;
        // Samples the centre of the pixel, hence the half: in a mask 256 wide, column 0 lies at u
        // = 0.5 / 256. The three weights then blend the corner positions into the point on the
        // surface.
        jw::UvChartCoverage::Barycentric({(x + 0.5f) / w, (y + 0.5f) / h}, uv[t[k]], uv[t[k + 1]], uv[t[k + 2]], w0, w1, w2);
        point[i] = m.MultiplyPoint3x4(v[t[k]] * w0 + v[t[k + 1]] * w1 + v[t[k + 2]] * w2);
        // The first corner's normal stands for the whole triangle. That is exact on the flat faces
        // of a box and close enough on a finely segmented cylinder. Normalizing takes out any
        // length the part's scale adds.
        normal[i] = m.MultiplyVector(n[t[k]]).Normalized();
      }
    }
  }
  bool On(size_t i) const { return map[i] >= 0; }
};

// Pairs a mask with the texels of the same part at the same size, so one index i means the same
// pixel in both.
struct Painted {
  std::shared_ptr<jw::Texture2D> mask;
  Texels texels;
  uint8_t Red(size_t i) const { return mask->Pixels32()[i].r; }
  uint8_t Blue(size_t i) const { return mask->Pixels32()[i].b; }
};

// Paints one part but takes the context from the whole recipe, because other parts can matter, as
// when a table top shelters the shelf beneath it.
Painted Paint(const ObjectRecipe& recipe, size_t index) {
  const PartRecipe& part = recipe.parts[index];
  auto mask = DirtPainter::Paint(part, DirtContext::Of(recipe));
  EXPECT_NE(mask, nullptr);
  return Painted{mask, Texels(part)};
}

ObjectRecipe One(PartRecipe part) {
  ObjectRecipe r;
  r.parts.push_back(std::move(part));
  return r;
}

TEST(DirtRecipeTest, MudIsCakedOnLowAndThinsOutHigherUp) {
  DirtLayer mud = Layer(DirtKind::Mud);
  // The tower stands on y = 0 and reaches 2. Below 0.2 the mud must be solid and above 1.3 it must
  // be gone; the stretch between is where it thins out, so it is left unchecked.
  mud.height = 0.5f;
  const ObjectRecipe r = One(Part("Tower", Box({1.0f, 2.0f, 1.0f}), {0, 1.0f, 0}, 256, {mud}));
  const Painted p = Paint(r, 0);
  int low = 0, lowDirty = 0, high = 0, highDirty = 0;
  for (size_t i = 0; i < p.texels.map.size(); ++i) {
    // Keeps the four sides only; the top and bottom faces have a normal along y.
    if (!p.texels.On(i) || std::fabs(p.texels.normal[i].y) > 0.5f) continue;
    const float y = p.texels.point[i].y;
    if (y < 0.2f) {
      ++low;
      lowDirty += p.Red(i) == 255;
    } else if (y > 1.3f) {
      ++high;
      highDirty += p.Red(i) > 0;
    }
  }
  // Without enough pixels in both bands the two equalities below would hold for nothing at all.
  ASSERT_GT(low, 100);
  ASSERT_GT(high, 100);
  EXPECT_EQ(lowDirty, low);
  EXPECT_EQ(highDirty, 0);
}

// A table: the top is open to the sky, the shelf under it is not; a stool beside it is.
TEST(DirtRecipeTest, DroppingsLandOnlyOnTopsOpenToTheSky) {
  DirtLayer drops = Layer(DirtKind::Droppings);
  drops.coverage = 1.0f;
  ObjectRecipe r;
  r.parts.push_back(Part("Top", Box({1.0f, 0.05f, 1.0f}), {0, 1.0f, 0}, 256, {drops}));
  r.parts.push_back(Part("Shelf", Box({1.0f, 0.05f, 1.0f}), {0, 0.4f, 0}, 256, {drops}));
  // Spans x from 0.95 to 1.45, while the table top ends at 0.5, so nothing is above the stool.
  r.parts.push_back(Part("Stool", Box({0.5f, 0.5f, 0.5f}), {1.2f, 0.25f, 0}, 256, {drops}));
  // Paints one part in the setting of all three and splits its dirty pixels by whether their face
  // looks up. Both counters are reset on each call, so the results must be checked before the next
  // one.
  const auto dirtyUp = [&](size_t part, int& onUp, int& elsewhere) {
    const Painted p = Paint(r, part);
    onUp = elsewhere = 0;
    for (size_t i = 0; i < p.texels.map.size(); ++i) {
      if (!p.texels.On(i) || p.Red(i) == 0) continue;
      (p.texels.normal[i].y > 0.9f ? onUp : elsewhere)++;
    }
  };
  int up = 0, other = 0;
  dirtyUp(0, up, other);
  EXPECT_GT(up, 500);
  EXPECT_EQ(other, 0);
  dirtyUp(1, up, other);
  EXPECT_EQ(up, 0) << "the top covers the shelf";
  EXPECT_EQ(other, 0);
  dirtyUp(2, up, other);
  EXPECT_GT(up, 200);
}

TEST(DirtRecipeTest, RustStreaksRunDownUprightFacesAndCrustTheEdges) {
  DirtLayer rust = Layer(DirtKind::Rust);
  rust.coverage = 0.8f;
  const ObjectRecipe r = One(Part("Drum", Box({1.0f, 1.2f, 1.0f}), {0, 0.6f, 0}, 512, {rust}));
  const Painted p = Paint(r, 0);
  int topDirty = 0, topInBand = 0, uprightInside = 0;
  for (size_t i = 0; i < p.texels.map.size(); ++i) {
    if (!p.texels.On(i) || p.Red(i) == 0) continue;
    const Vector3 q = p.texels.point[i];
    // How far in from its face's nearest edge (the smallest margin is the face itself).
    float m[3] = {0.5f - std::fabs(q.x), 0.5f - std::fabs(q.z), 0.6f - std::fabs(q.y - 0.6f)};
    std::sort(m, m + 3);
    // On a face one margin is about 0, so the second smallest is the distance to the nearest edge.
    // The point (0.45, 1.2, 0.1) on the top has margins 0.05, 0.4 and 0, which gives 0.05.
    const float inFromEdge = m[1];
    if (p.texels.normal[i].y > 0.9f) {
      ++topDirty;
      // Counts the dirty top pixels within the crust's width plus a small slack; the test wants
      // this to equal all dirty top pixels, so a single one further in fails it.
      topInBand += inFromEdge <= 2.5f * rust.size + 0.01f;
    } else if (std::fabs(p.texels.normal[i].y) < 0.1f && inFromEdge > 0.1f) {
      ++uprightInside;
    }
  }
  EXPECT_EQ(topDirty, topInBand) << "on the top only the edge crust";
  EXPECT_GT(uprightInside, 500) << "streaks away from the edges of the sides";
}

// A round drum gets streaks all the way round, not only where it faces along an axis.
TEST(DirtRecipeTest, RustStreaksRunDownRoundSurfacesToo) {
  DirtLayer rust = Layer(DirtKind::Rust);
  rust.coverage = 0.8f;
  jw::ShapeParams drum;
  drum.kind = jw::ShapeKind::Cylinder;
  drum.radius = 0.4f;
  drum.height = 1.2f;
  // Facets are 360 / 32 = 11.25 degrees apart, so most of them face between the axes.
  drum.segments = 32;
  const ObjectRecipe r = One(Part("Drum", drum, {0, 0.6f, 0}, 512, {rust}));
  const Painted p = Paint(r, 0);
  int quadrants[4] = {};
  for (size_t i = 0; i < p.texels.map.size(); ++i) {
    if (!p.texels.On(i) || p.Red(i) == 0 || std::fabs(p.texels.normal[i].y) > 0.1f) continue;
    const Vector3 q = p.texels.point[i];
    if (q.y < 0.2f || q.y > 1.0f) continue;  // away from the rims' crust
    const Vector3 n = p.texels.normal[i];
    // Sorts by the stronger horizontal axis: 0 is +x, 1 is -x, 2 is +z and 3 is -z. A normal of
    // (0.6, 0, -0.8) goes to 3.
    ++quadrants[std::fabs(n.x) > std::fabs(n.z) ? (n.x > 0 ? 0 : 1) : (n.z > 0 ? 2 : 3)];
  }
  for (int k = 0; k < 4; ++k) EXPECT_GT(quadrants[k], 100) << k;
}

TEST(DirtRecipeTest, AGraffitiTagStaysInsideItsAreaOnFacesLookingItsWay) {
  DirtLayer tag = Layer(DirtKind::Graffiti);
  tag.facing = {0, 0, -1};
  // Lies on the wall's front face, since the wall is 0.1 thick and centred on z = 0.
  tag.centre = {0.2f, 0.6f, -0.05f};
  // Full width and height, so the tag may reach 0.5 and 0.25 from its centre: x from -0.3 to 0.7
  // and y from 0.35 to 0.85.
  tag.area = {1.0f, 0.5f};
  const ObjectRecipe r = One(Part("Wall", Box({2.0f, 1.2f, 0.1f}), {0, 0.6f, 0}, 512, {tag}));
  const Painted p = Paint(r, 0);
  int inside = 0, outside = 0;
  for (size_t i = 0; i < p.texels.map.size(); ++i) {
    if (!p.texels.On(i) || p.Red(i) == 0) continue;
    const Vector3 q = p.texels.point[i];
    const bool in = p.texels.normal[i].z < -0.9f && std::fabs(q.x - 0.2f) <= 0.5f + 1e-3f && std::fabs(q.y - 0.6f) <= 0.25f + 1e-3f;
    (in ? inside : outside)++;
    // Blue holds the kind's number times 32.
    EXPECT_EQ(p.Blue(i), static_cast<uint8_t>(DirtKind::Graffiti) * 32);
  }
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(outside, 0);
}

TEST(DirtRecipeTest, SeamGrimeHugsTheEdgesOfTheFaces) {
  DirtLayer seams = Layer(DirtKind::Seams);
  seams.coverage = 1.0f;
  seams.size = 0.06f;
  const ObjectRecipe r = One(Part("Crate", Box({1.0f, 1.0f, 1.0f}), {0, 0.5f, 0}, 256, {seams}));
  const Painted p = Paint(r, 0);
  int dirty = 0, far = 0;
  for (size_t i = 0; i < p.texels.map.size(); ++i) {
    if (!p.texels.On(i) || p.Red(i) == 0) continue;
    ++dirty;
    // Moves the crate's centre to the origin, so that all three margins can be measured from 0.5.
    const Vector3 q = p.texels.point[i] - Vector3{0, 0.5f, 0};
    // Distance to the face's nearest edge: the smaller of the two in-face coordinates' margins.
    float m[3] = {0.5f - std::fabs(q.x), 0.5f - std::fabs(q.y), 0.5f - std::fabs(q.z)};
    std::sort(m, m + 3);  // the smallest is ~0 (the face itself), the next the edge margin
    // Counts dirt further from an edge than the seam's width, with 0.01 of slack. At (0.47, 0.2,
    // 0.5) the sorted margins are 0, 0.03 and 0.3, and 0.03 is within 0.07.
    far += m[1] > seams.size + 0.01f;
  }
  EXPECT_GT(dirty, 1000);
  EXPECT_EQ(far, 0);
}

TEST(DirtRecipeTest, AGrimeFilmCoversTheShareAsked) {
  for (const float coverage : {0.3f, 0.7f}) {
    DirtLayer film = Layer(DirtKind::Grime);
    film.coverage = coverage;
    const ObjectRecipe r = One(Part("Panel", Box({1.5f, 0.05f, 1.0f}), {0, 0.5f, 0}, 256, {film}));
    const Painted p = Paint(r, 0);
    int on = 0, dirty = 0;
    for (size_t i = 0; i < p.texels.map.size(); ++i) {
      if (!p.texels.On(i)) continue;
      ++on;
      // The film's strength can vary from pixel to pixel, so a pixel counts as covered from about
      // half strength up.
      dirty += p.Red(i) >= 128;
    }
    // The share is taken over all faces together; for 0.3 anything from 0.25 to 0.35 passes.
    EXPECT_NEAR(static_cast<double>(dirty) / on, coverage, 0.05) << coverage;
  }
}

TEST(DirtRecipeTest, MossFavoursWhatFacesUp) {
  DirtLayer moss = Layer(DirtKind::Moss);
  moss.coverage = 0.4f;
  const ObjectRecipe r = One(Part("Block", Box({1.0f, 0.6f, 1.0f}), {0, 0.3f, 0}, 384, {moss}));
  const Painted p = Paint(r, 0);
  double up = 0, upN = 0, down = 0, downN = 0;
  for (size_t i = 0; i < p.texels.map.size(); ++i) {
    if (!p.texels.On(i)) continue;
    // The comma keeps both the sum and the count under the if; a semicolon there would count every
    // pixel.
    if (p.texels.normal[i].y > 0.9f) up += p.Red(i), ++upN;
    if (p.texels.normal[i].y < -0.9f) down += p.Red(i), ++downN;
  }
  // Both counts are divisors below.
  ASSERT_GT(upN, 0);
  ASSERT_GT(downN, 0);
  // Compares mean dirt per pixel, so the size of the faces does not matter. The added 10 keeps two
  // nearly clean faces from passing: with a mean of 20 underneath, the top needs more than 50.
  EXPECT_GT(up / upN, 2.0 * (down / downN) + 10.0);
}

TEST(DirtRecipeTest, LichenGrowsInSpotsAsDenseAsAskedAndNotUnderneath) {
  // Returns the share of chart pixels with any dirt; the number of dirty pixels facing down goes
  // out through the parameter, which each call overwrites.
  const auto dirtyShare = [](float coverage, double& under) {
    DirtLayer lichen = Layer(DirtKind::Lichen);
    lichen.coverage = coverage;
    const ObjectRecipe r = One(Part("Slab", Box({1.2f, 0.2f, 1.2f}), {0, 0.1f, 0}, 384, {lichen}));
    const Painted p = Paint(r, 0);
    int on = 0, dirty = 0, below = 0;
    for (size_t i = 0; i < p.texels.map.size(); ++i) {
      if (!p.texels.On(i)) continue;
      ++on;
      dirty += p.Red(i) > 0;
      below += p.Red(i) > 0 && p.texels.normal[i].y < -0.9f;
    }
    under = below;
    return static_cast<double>(dirty) / on;
  };
  double under = 0;
  EXPECT_EQ(dirtyShare(0.0f, under), 0.0);
  const double sparse = dirtyShare(0.2f, under);
  EXPECT_EQ(under, 0.0);
  const double dense = dirtyShare(0.8f, under);
  EXPECT_GT(sparse, 0.01);
  // Four times the coverage must give over 2.5 times the dirt. The ratio is kept below 4 since
  // spots that overlap add no new pixels.
  EXPECT_GT(dense, 2.5 * sparse);
  EXPECT_LT(dense, 0.6);  // spots, not a carpet
}

// Blue names the kind of the layer that put the most dirt on a pixel; no dirt, no kind.
TEST(DirtRecipeTest, BlueNamesTheKindOfTheLargestLayer) {
  DirtLayer film = Layer(DirtKind::Grime);
  film.coverage = 1.0f;
  // Half strength over the whole door gives red 128, as 0.5 * 255 = 127.5 is rounded up.
  film.amount = 0.5f;
  DirtLayer mud = Layer(DirtKind::Mud);
  mud.height = 0.3f;
  const ObjectRecipe r = One(Part("Door", Box({1.0f, 1.6f, 0.05f}), {0, 0.8f, 0}, 256, {film, mud}));
  const Painted p = Paint(r, 0);
  int low = 0, high = 0;
  for (size_t i = 0; i < p.texels.map.size(); ++i) {
    if (p.Red(i) == 0) {
      // Checked before the chart test below, so it holds for pixels off the charts as well.
      EXPECT_EQ(p.Blue(i), 0);
    }
    // Keeps the two large faces and leaves out the door's thin rim.
    if (!p.texels.On(i) || std::fabs(p.texels.normal[i].z) < 0.9f) continue;
    const float y = p.texels.point[i].y;
    if (y < 0.1f) {
      ++low;
      EXPECT_EQ(p.Red(i), 255);
      // Both layers lie here, but mud at 255 outweighs the film at 128 and so gives the pixel its
      // kind.
      EXPECT_EQ(p.Blue(i), static_cast<uint8_t>(DirtKind::Mud) * 32);
    } else if (y > 1.2f) {
      ++high;
      EXPECT_EQ(p.Red(i), 128);
      // Grime's number is 0, so its blue looks the same as that of a clean pixel; only red tells
      // them apart.
      EXPECT_EQ(p.Blue(i), 0);
    }
  }
  EXPECT_GT(low, 50);
  EXPECT_GT(high, 50);
}

TEST(DirtRecipeTest, NothingSpreadsMoreThanTwoPixelsOffTheCharts) {
  DirtLayer film = Layer(DirtKind::Grime);
  film.coverage = 1.0f;
  const ObjectRecipe r = One(Part("Post", Box({0.2f, 1.0f, 0.3f}), {0, 0.5f, 0}, 256, {film}));
  const Painted p = Paint(r, 0);
  const int w = p.texels.w, h = p.texels.h;
  int near = 0, far = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(x + y * w);
      // Only dirt lying off the charts is of interest here.
      if (p.texels.On(i) || p.Red(i) == 0) continue;
      bool chartNear = false;
      for (int dy = -2; dy <= 2 && !chartNear; ++dy) {
        for (int dx = -2; dx <= 2 && !chartNear; ++dx) {
          const int xx = x + dx, yy = y + dy;
          // The bounds are tested before the lookup, so a window that hangs over the mask's border
          // never indexes outside it. The window is five by five, so two pixels away diagonally
          // still counts as near.
          chartNear = xx >= 0 && yy >= 0 && xx < w && yy < h && p.texels.On(static_cast<size_t>(xx + yy * w));
        }
      }
      (chartNear ? near : far)++;
    }
  }
  // Some spill must exist, or the limit would be tested on nothing.
  EXPECT_GT(near, 0);
  EXPECT_EQ(far, 0);
}

TEST(DirtRecipeTest, TheSameRecipePaintsTheSameBytesAndAnotherSeedOthers) {
  std::vector<DirtLayer> layers = {Layer(DirtKind::Grime), Layer(DirtKind::Lichen), Layer(DirtKind::Rust), Layer(DirtKind::Droppings)};
  ObjectRecipe r = One(Part("Bin", Box({0.6f, 1.0f, 0.6f}), {0, 0.5f, 0}, 256, layers));
  const auto a = DirtPainter::Paint(r.parts[0], DirtContext::Of(r));
  const auto b = DirtPainter::Paint(r.parts[0], DirtContext::Of(r));
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(std::equal(a->Pixels32().begin(), a->Pixels32().end(), b->Pixels32().begin()));
  // Only the mask's seed changes while the layers keep theirs, so this shows that the mask's seed
  // takes part in the pattern too.
  r.parts[0].mask.seed = 8;
  const auto c = DirtPainter::Paint(r.parts[0], DirtContext::Of(r));
  EXPECT_FALSE(std::equal(a->Pixels32().begin(), a->Pixels32().end(), c->Pixels32().begin()));
}

// A part without layers keeps its plain seeded noise, byte for byte; one with layers is painted,
// with the kind cleared wherever the reach rule clears the dirt; its dirt colour is that of the
// kind holding most of its dirt.
TEST(DirtRecipeTest, ObjectMasksPaintLayeredPartsAndKeepPlainOnesAsTheyWere) {
  PartRecipe plain = Part("Plain", Box({1.0f, 1.0f, 1.0f}), {0, 0.5f, 0}, 64, {});
  plain.mask.coverage = 0.7f;
  const auto generated = ObjectMasks::Generated(plain);
  const auto noise = jw::MaskGenerator::Generate(plain.mask, jw::TextureFormat::RGBA8);
  // An empty layer list must leave the plain generator's result untouched, down to the byte.
  EXPECT_TRUE(std::equal(generated->Pixels32().begin(), generated->Pixels32().end(), noise->Pixels32().begin()));

  DirtLayer film = Layer(DirtKind::Grime);
  film.coverage = 1.0f;
  film.amount = 0.3f;
  film.color = jw::Color::Blue();
  DirtLayer mud = Layer(DirtKind::Mud);
  mud.height = 0.8f;
  mud.color = jw::Color::Red();
  PartRecipe painted = Part("Painted", Box({1.0f, 1.0f, 1.0f}), {0, 0.5f, 0}, 64, {film, mud});
  // Reach: the first half of the pixels only.
  std::vector<uint8_t> reach(64 * 64, 0);
  // Rows 0 to 31 of 64 can be reached, which is 2048 of 4096 pixels.
  std::fill(reach.begin(), reach.begin() + 32 * 64, 1);
  painted.reach = std::make_shared<const ReachBits>(ReachBits::Pack(reach));
  const auto mask = ObjectMasks::MakePart(painted);
  ASSERT_NE(mask, nullptr);
  int kinds = 0;
  for (size_t i = 0; i < reach.size(); ++i) {
    const jw::Color32 c = mask->Pixels32()[i];
    if (reach[i] == 0) {
      EXPECT_EQ(c.r, 0);
      EXPECT_EQ(c.b, 0);
    }
    // Grime writes 0 into blue, so what is counted here is mud that survived the reach rule.
    kinds += c.b != 0;
  }
  EXPECT_GT(kinds, 0);
  // Mud is stronger than the 0.3 film and reaches far up the box, so it holds most of the dirt and
  // its red wins over the film's blue.
  EXPECT_EQ(ObjectMasks::DominantColor(painted, *mask), std::optional<jw::Color>(jw::Color::Red()));
  // A part without layers has no kinds to choose from, so there is no colour even when it is given
  // a mask that holds dirt.
  EXPECT_EQ(ObjectMasks::DominantColor(plain, *mask), std::nullopt);
}

TEST(DirtRecipeTest, KindNamesRoundTrip) {
  for (const DirtKind k : {DirtKind::Grime, DirtKind::Mud, DirtKind::Moss, DirtKind::Lichen, DirtKind::Rust, DirtKind::Droppings,
                           DirtKind::Graffiti, DirtKind::Seams}) {
    EXPECT_EQ(DirtKindFromName(DirtKindName(k)), k);
    // The text listing all names must contain each one, so a kind added to the enum has to be
    // added there and to the list above.
    EXPECT_NE(std::string(DirtKindNames()).find(DirtKindName(k)), std::string::npos);
  }
  // An unknown name gives no value rather than falling back to some kind.
  EXPECT_FALSE(DirtKindFromName("slime").has_value());
}

}  // namespace
