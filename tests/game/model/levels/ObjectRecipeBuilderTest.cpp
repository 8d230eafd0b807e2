/*
 * Checks the scene objects built from a recipe: one child per part, its material slots, its dirt
 * colour and its optional collider. The fixture's tests inspect a recipe of two boxes, built
 * directly or through a template. The last test loads the car from the content folder and casts
 * short rays at its shared vertices and edges, to show that neighbouring triangles leave no gap a
 * ray could slip through.
 */
#include "game/model/levels/ObjectRecipeBuilder.h"

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/ObjectMasks.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SharedFeatures.h"

using namespace jetwash;

namespace {

// Door and Trim stand in line along z at 5 and 9, so a ray from the origin along z meets Door
// first. Only Door can be cleaned and has a mask.
class ObjectRecipeBuilderTest : public jw::test::EngineFixture {
 protected:
  std::shared_ptr<ObjectRecipe> recipe = [] {
    auto r = std::make_shared<ObjectRecipe>();
    r->id = "thing";
    r->name = "Thing";
    PartRecipe door;
    door.objectName = "Door";
    door._partName = "Front Door";
    door.shape.kind = jw::ShapeKind::Box;
    door.position = {0, 0, 5};
    door.color = jw::Color::Red();
    door.materialIndex = 1;
    door.mesh = jw::MeshBuilder::Build(door.shape);
    door.dirtMask = jw::Texture2D::Create(4, 4, jw::Color::Red());
    // Copied once Door is complete, so Trim keeps its mesh, shown name and materialIndex. That is
    // why the hook test expects "Trim:Front Door".
    PartRecipe trim = door;
    trim.objectName = "Trim";
    trim.cleanable = false;
    trim.dirtMask = nullptr;
    trim.position = {0, 0, 9};
    r->parts = {door, trim};
    return r;
  }();
};

// A part painted from dirt layers draws its dirt in the colour of the kind it holds most of
// (the masks tell), or of its first layer without masks; a plain part leaves the renderer's own.
TEST_F(ObjectRecipeBuilderTest, PaintedPartsGetTheirDirtColour) {
  DirtLayer mud = DirtLayer::Defaults(DirtKind::Mud);
  DirtLayer moss = DirtLayer::Defaults(DirtKind::Moss);
  recipe->parts[0].dirt = {mud, moss};
  // Reads the first child's slot 1, where Door's materialIndex puts the mask. An empty result
  // means that no dirt colour was set on the material, which differs from any colour it could
  // hold.
  const auto colourOf = [](jw::SceneObject* root) {
    const auto& material = root->GetTransform().GetChild(0)->GetSceneObject()->GetComponent<jw::MeshRenderer>()->SharedMaterials()[1];
    return material->HasColor("_DirtColor") ? std::optional<jw::Color>(material->GetColor("_DirtColor")) : std::nullopt;
  };
  EXPECT_EQ(colourOf(ObjectRecipeBuilder::Build(*recipe, nullptr)), std::optional<jw::Color>(mud.color));
  ObjectMasks masks;
  masks.byPart = {recipe->parts[0].dirtMask, nullptr};
  // One entry per part, in the recipe's order. Moss is the second layer, so getting its colour
  // shows that the masks' answer wins over the first layer's.
  masks.dirtColors = {moss.color, std::nullopt};
  EXPECT_EQ(colourOf(ObjectRecipeBuilder::Build(*recipe, nullptr, true, {}, &masks)), std::optional<jw::Color>(moss.color));
  recipe->parts[0].dirt.clear();
  EXPECT_EQ(colourOf(ObjectRecipeBuilder::Build(*recipe, nullptr)), std::nullopt);
}

TEST_F(ObjectRecipeBuilderTest, BuildsOnePartObjectPerPartWithRendererAndCollider) {
  std::vector<std::string> hooked;
  // The hook records each object beside the part it was built from, which checks the pairing and
  // the order as well as the number of calls.
  jw::SceneObject* root = ObjectRecipeBuilder::Build(*recipe, nullptr, true, [&](jw::SceneObject& o, const PartRecipe& p) {
    hooked.push_back(o.Name() + ":" + p._partName);
  });
  EXPECT_EQ(root->Name(), "Thing");
  ASSERT_EQ(root->GetTransform().ChildCount(), 2);
  EXPECT_EQ(hooked, (std::vector<std::string>{"Door:Front Door", "Trim:Front Door"}));

  jw::SceneObject* door = root->GetTransform().GetChild(0)->GetSceneObject();
  auto* renderer = door->GetComponent<jw::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetMesh(), recipe->parts[0].mesh);
  ASSERT_EQ(renderer->SharedMaterials().size(), 2u);  // the mask sits in slot materialIndex
  const auto& slot = renderer->SharedMaterials()[1];
  EXPECT_EQ(slot->GetTexture("_DirtMask"), recipe->parts[0].dirtMask);  // shared, not copied
  // The fallback of -1 differs from the expected 0, so a property that was never set fails here.
  EXPECT_EQ(slot->GetFloat("_VisualIndicator", -1.0f), 0.0f);
  EXPECT_EQ(slot->GetColor("_BaseColor"), jw::Color::Red());
  EXPECT_EQ(renderer->SharedMaterials()[0]->GetColor("_EmissionColor"), jw::Color::Black());
  EXPECT_NE(door->GetComponent<jw::MeshCollider>(), nullptr);

  jw::SceneObject* trim = root->GetTransform().GetChild(1)->GetSceneObject();
  // Trim has materialIndex 1 as well, but without a mask it gets no second slot.
  EXPECT_EQ(trim->GetComponent<jw::MeshRenderer>()->SharedMaterials().size(), 1u);
  EXPECT_FALSE(trim->GetComponent<jw::MeshRenderer>()->SharedMaterials()[0]->HasTexture("_DirtMask"));

  jw::RaycastHit hit;
  ASSERT_TRUE(jw::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), door);
  // Door's centre is at z = 5 and its near face half a unit closer: 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
}

TEST_F(ObjectRecipeBuilderTest, TemplatesBuildFreshCopiesAndCanLeaveCollidersOut) {
  const jw::Template t = ObjectRecipeBuilder::MakeTemplate(recipe, false);
  ASSERT_TRUE(t.IsValid());
  jw::SceneObject* parent = jw::CreateObject("hands");
  jw::SceneObject* a = jw::Instantiate(t, &parent->GetTransform());
  jw::SceneObject* b = jw::Instantiate(t, &parent->GetTransform());
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_EQ(a->GetComponentInChildren<jw::MeshCollider>(), nullptr);
  // The ray that hits Door at 4.5 when colliders are built must find nothing here, though two
  // copies stand in its path.
  jw::RaycastHit hit;
  EXPECT_FALSE(jw::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

}  // namespace

namespace {

// The shipped car as a level builds it, cast at through the game's own ray: every shared vertex
// and edge of every part, from just outside, is hit, and never by a surface beyond it.
TEST(ShippedCarRaycastTest, RaysThroughEverySharedVertexAndEdgeHitNoFartherThanAimed) {
  ContentDatabase content;
  const auto folder = ContentDatabase::FindContentFolder();
  ASSERT_TRUE(folder.has_value());
  ASSERT_TRUE(content.Load(*folder)) << content.ErrorText();
  const auto recipe = content.FindRecipe("car_hatchback");
  ASSERT_NE(recipe, nullptr);
  // There is no fixture here, so the test makes its own engine before it builds the car.
  jw::Engine engine;
  jw::SceneObject* car = ObjectRecipeBuilder::Build(*recipe, nullptr, true);
  // Moved and turned so that world space and part space differ; at the origin, a transform left
  // out of the ray cast could go unnoticed.
  car->GetTransform().SetPosition({1.5f, 0.0f, -2.0f});
  car->GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
  // A fixed seed gives the same rays on every run, so a failure can be repeated.
  jw::Random rng(8);
  int rays = 0, misses = 0, farther = 0;
  for (const PartRecipe& part : recipe->parts) {
    jw::Transform* t = car->GetTransform().Find(part.objectName);
    ASSERT_NE(t, nullptr) << part.objectName;
    const jw::Matrix4x4& m = t->LocalToWorldMatrix();
    for (const jw::test::SharedFeature& f : jw::test::SharedFeatures(part.mesh->Vertices(), part.mesh->Triangles())) {
      const jw::Vector3 target = m.MultiplyPoint3x4(f.point);
      // World normal through the inverse transpose (parts may be scaled unevenly).
      const jw::Matrix4x4 normals = m.Inverse().Transposed();
      // For example, a part scaled by 2 along x turns the normal (1, 1, 0) into (0.5, 1, 0) before
      // normalizing. Multiplying by the matrix itself would give (2, 1, 0), which no longer stands
      // square to the face.
      const jw::Vector3 n = normals.MultiplyVector(f.normal).Normalized();
      for (int k = 0; k < 3; ++k) {
        // Tilts each ray away from the normal. The offset is at most about 0.87 long and the
        // normal is 1, so their sum can't be zero when it is normalized.
        const jw::Vector3 jitter{rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f)};
        const jw::Vector3 away = (n + jitter).Normalized();
        // Checked in the part's own space, where its faces' normals are.
        if (!f.FacesAll(normals.Transposed().MultiplyVector(away).Normalized(), 0.1f)) continue;
        const jw::Vector3 origin = target + away * 0.02f;
        // Measured again instead of taken as 0.02, because rounding at the target's coordinates
        // changes the length slightly and the check below allows only 1e-5.
        const float aimed = (target - origin).Magnitude();
        ++rays;
        jw::RaycastHit hit;
        // The ray reaches 0.01 past the target, so rounding at an edge doesn't count as a miss. A
        // nearer hit is accepted, as another surface may lie in front.
        if (!jw::Physics::Raycast(origin, target - origin, aimed + 0.01f, jw::Physics::DefaultRaycastLayers, hit)) {
          ++misses;

        } else if (hit.distance > aimed + 1e-5f) {
          // The ray passed the spot it was aimed at and met something behind it: with aimed at
          // 0.02, a hit at 0.025 counts here.
          ++farther;
        }
      }
    }
  }
  // Directions that don't face all the faces at a feature are skipped, so without this check a run
  // that cast no rays at all would pass with zero misses.
  EXPECT_GT(rays, 1000);
  EXPECT_EQ(misses, 0) << "of " << rays;
  EXPECT_EQ(farther, 0) << "of " << rays;
}

}  // namespace
