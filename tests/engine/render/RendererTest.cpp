/*
 * Checks how renderers share and copy materials, when the render world lists them and how their
 * world bounds are computed. A renderer draws its shared materials until its own are first asked
 * for; that request makes one copy per slot, which is drawn and returned from then on. Assigning
 * shared materials again throws the copies away.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class RendererTest : public test::EngineFixture {
 protected:
  // Looks the pointer up without dereferencing it.
  bool Listed(Renderer* r) {
    const auto& list = engine.Service<RenderWorld>().Renderers();
    return std::find(list.begin(), list.end(), r) != list.end();
  }
};

TEST_F(RendererTest, FirstRequestCopiesTheSharedMaterialsOnceAndLaterRequestsReturnTheSame) {
  auto shared = Material::Create();
  shared->SetFloat("_VisualIndicator", 0.0f);
  auto* a = CreateObject("a")->AddComponent<MeshRenderer>();
  auto* b = CreateObject("b")->AddComponent<MeshRenderer>();
  // The same material fills both slots, which shows below that copies are made per slot and not
  // per distinct material.
  a->SetSharedMaterials({shared, shared});
  b->SetSharedMaterial(shared);

  EXPECT_FALSE(a->HasMaterialInstances());
  // Looking at the drawn materials must not create copies, so this has to come before the first
  // call to Materials.
  EXPECT_EQ(a->DrawnMaterials()[0], shared);
  const auto first = a->Materials();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0], shared);
  EXPECT_NE(first[0], first[1]);  // one instance per slot
  EXPECT_EQ(a->Materials()[1], first[1]);
  EXPECT_EQ(a->GetMaterial(), first[0]);
  EXPECT_EQ(a->DrawnMaterials()[0], first[0]);

  first[1]->SetFloat("_VisualIndicator", 0.5f);
  EXPECT_EQ(shared->GetFloat("_VisualIndicator"), 0.0f);
  EXPECT_NE(b->GetMaterial(), first[0]);
  // The copy for b is made only now, after a's copy was changed, and still starts from the
  // untouched shared value.
  EXPECT_EQ(b->GetMaterial()->GetFloat("_VisualIndicator"), 0.0f);
  EXPECT_EQ(a->GetSharedMaterial(), shared);
}

TEST_F(RendererTest, SettingSharedMaterialsDropsTheInstances) {
  auto* r = CreateObject("r")->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(Material::Create());
  // Keeping this pointer also keeps the old copy alive, so a new one cannot reuse its address and
  // pass for it below.
  const auto before = r->GetMaterial();
  auto other = Material::Create();
  r->SetSharedMaterials({other});
  EXPECT_FALSE(r->HasMaterialInstances());
  EXPECT_NE(r->GetMaterial(), before);
  EXPECT_EQ(r->GetMaterial()->ShaderName(), other->ShaderName());
}

TEST_F(RendererTest, NoSlotsMeansNoMaterial) {
  auto* r = CreateObject("r")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->GetMaterial(), nullptr);
  EXPECT_EQ(r->GetSharedMaterial(), nullptr);
  EXPECT_TRUE(r->Materials().empty());
}

TEST_F(RendererTest, RenderWorldListsEnabledRenderersOnActiveObjects) {
  SceneObject* obj = CreateObject("car");
  auto* r = obj->AddComponent<MeshRenderer>();
  EXPECT_TRUE(Listed(r));
  r->SetEnabled(false);
  EXPECT_FALSE(Listed(r));
  r->SetEnabled(true);
  obj->SetActive(false);
  EXPECT_FALSE(Listed(r));
  // The renderer itself is enabled again here, so the inactive object alone hides it.
  EXPECT_FALSE(r->IsVisible());
  obj->SetActive(true);
  EXPECT_TRUE(Listed(r));
  Destroy(obj);
  StepFrame();
  EXPECT_TRUE(engine.Service<RenderWorld>().Renderers().empty());
}

TEST_F(RendererTest, WorldBoundsFollowTheTransform) {
  SceneObject* obj = CreateObject("box");
  auto* r = obj->AddComponent<MeshRenderer>();
  r->SetMesh(MeshBuilder::Box({2.0f, 2.0f, 2.0f}));
  obj->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  obj->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
  const Bounds b = r->WorldBounds();
  // The half size of 1 is doubled along x by the scale and then moved to 10, giving 8 to 12; y is
  // unscaled and keeps its top at 1.
  EXPECT_NEAR(b.min.x, 8.0f, 1e-5f);
  EXPECT_NEAR(b.max.x, 12.0f, 1e-5f);
  EXPECT_NEAR(b.max.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace jw
