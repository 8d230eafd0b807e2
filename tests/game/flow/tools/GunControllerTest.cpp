/*
 * Checks how GunController shows and removes one model for each of two tool categories, each under
 * its own container object. The fixture builds a hands object with both containers below it and
 * gives them to the controller; the tests then pass templates to ShowGun or clear a category with
 * HideOldGun. The current-model pointers can be read at once, but children are counted after a
 * StepFrame, since a removed model may stay attached until then.
 */
#include "game/flow/tools/GunController.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/support/EngineFixture.h"

namespace {

using Categories = ToolCategories::Categories;

class GunControllerTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    jw::SceneObject* hands = jw::CreateObject("Hands");
    gunContainer = jw::CreateObject("GunContainer", &hands->GetTransform());
    nozzleContainer = jw::CreateObject("NozzleContainer", &hands->GetTransform());
    nozzleContainer->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.3f});
    guns = hands->AddComponent<GunController>();
    guns->gunContainerTransform = gunContainer;
    guns->nozzleContainerTransform = nozzleContainer;
  }
  // A model whose template puts it off-centre, turned and scaled.
  static jw::Template Model(const std::string& name) {
    // The lambda copies the name because the template is returned and can run its builder after
    // this function has ended; a reference to the parameter would dangle.
    return jw::Template(name, [name](jw::Transform* parent) {
      jw::SceneObject* o = jw::CreateObject(name, parent);
      o->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
      o->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
      o->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
      return o;
    });
  }
  // Leaves out children already marked for destruction, so a removed model does not count even
  // while it is still attached.
  static int LiveChildren(jw::SceneObject* container) {
    int n = 0;
    for (jw::Transform* c : container->GetTransform().Children()) n += c->GetSceneObject()->IsDestroyRequested() ? 0 : 1;
    return n;
  }
  jw::SceneObject* gunContainer = nullptr;
  jw::SceneObject* nozzleContainer = nullptr;
  GunController* guns = nullptr;
};

TEST_F(GunControllerTest, ShowGunPutsACopyAtTheContainersOriginWithTheTemplatesRotationAndScale) {
  guns->ShowGun(Model("Gun"), Categories::WashGun);
  jw::SceneObject* gun = guns->CurrentGun();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->GetTransform().Parent(), &gunContainer->GetTransform());
  // The template's offset of (1, 2, 3) is dropped, while its 90 degree turn and its scale of 2
  // survive.
  EXPECT_EQ(gun->GetTransform().LocalPosition(), jw::Vector3::Zero());
  EXPECT_NEAR(gun->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(gun->GetTransform().LocalScale(), (jw::Vector3{2.0f, 2.0f, 2.0f}));

  guns->ShowGun(Model("Nozzle"), Categories::Nozzle);
  ASSERT_NE(guns->CurrentNozzle(), nullptr);
  EXPECT_EQ(guns->CurrentNozzle()->GetTransform().Parent(), &nozzleContainer->GetTransform());
  EXPECT_EQ(guns->CurrentGun(), gun);  // the other category is untouched
}

TEST_F(GunControllerTest, ShowGunReplacesTheModelOfItsCategory) {
  guns->ShowGun(Model("GunA"), Categories::WashGun);
  guns->ShowGun(Model("GunB"), Categories::WashGun);
  StepFrame();
  EXPECT_EQ(LiveChildren(gunContainer), 1);
  // With the count of live children also 1, this shows that GunA has left the container and is not
  // just marked for destruction.
  EXPECT_EQ(gunContainer->GetTransform().ChildCount(), 1);
  EXPECT_EQ(guns->CurrentGun()->Name(), "GunB");
}

TEST_F(GunControllerTest, OtherCategoriesChangeNothing) {
  guns->ShowGun(Model("Gun"), Categories::WashGun);
  guns->ShowGun(Model("Cleaner"), Categories::Cleaner);
  guns->ShowGun(Model("None"), Categories::None);
  guns->HideOldGun(Categories::Cleaner);
  StepFrame();
  EXPECT_NE(guns->CurrentGun(), nullptr);
  EXPECT_EQ(LiveChildren(gunContainer), 1);
  EXPECT_EQ(LiveChildren(nozzleContainer), 0);
}

TEST_F(GunControllerTest, HideOldGunRemovesOnlyItsCategoryAndIsSafeWhenNothingIsShown) {
  guns->HideOldGun(Categories::WashGun);
  guns->ShowGun(Model("Gun"), Categories::WashGun);
  guns->ShowGun(Model("Nozzle"), Categories::Nozzle);
  guns->HideOldGun(Categories::WashGun);
  EXPECT_EQ(guns->CurrentGun(), nullptr);
  StepFrame();
  EXPECT_EQ(gunContainer->GetTransform().ChildCount(), 0);
  EXPECT_EQ(nozzleContainer->GetTransform().ChildCount(), 1);
  guns->HideOldGun(Categories::Nozzle);
  // The second call comes before any frame step, so it must cope with a nozzle whose removal was
  // requested a moment ago.
  guns->HideOldGun(Categories::Nozzle);
  StepFrame();
  EXPECT_EQ(nozzleContainer->GetTransform().ChildCount(), 0);
}

}  // namespace
