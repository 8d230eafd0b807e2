/*
 * Exercises the base class of the menus: fitting the content to the safe area and the banner, the
 * page view on show, the menu name and what hiding leaves alone. The fit turns the safe area into
 * anchors as fractions of the canvas, then moves one edge by an offset if the menu wants a banner
 * and one is showing. `Show` performs this fit itself, while `UpdateSafeArea` repeats it for a
 * menu already set up. Screen, banner and analytics are shared state that a test sets before it
 * shows a menu.
 */
#include "game/ui/MenuBase.h"

#include <gtest/gtest.h>

#include "tests/game/ui/UiFixture.h"

namespace jw {
namespace {

class MenuBaseTest : public test::UiFixture {
 protected:
  // A menu whose content rectangle is fitted to the safe area.
  test::TestMenu* MakeFittedMenu(bool wantsBanner) {
    test::TestMenu* m = MakeMenu("Fitted");
    SceneObject* content = CreateObject("Content", &m->menuRootObject->GetTransform());
    RectTransform* rect = RectOf(content);
    // Stretched to the full parent with zero offsets, so later anchors and offsets come from the
    // fit alone.
    rect->Stretch();
    m->contentToAdjust = rect;
    m->canvasParent = canvas;
    m->showBanner = wantsBanner;
    return m;
  }
};

TEST_F(MenuBaseTest, SafeAreaBecomesTheContentsAnchors) {
  // On a 1920 by 1080 canvas, left is 96 / 1920 = 0.05, right is (96 + 1728) / 1920 = 0.95 and top
  // is 1026 / 1080 = 0.95.
  Screen::SetSafeArea({96, 0, 1728, 1026});
  test::TestMenu* m = MakeFittedMenu(false);
  m->Show();
  RectTransform* r = m->contentToAdjust.Get();
  EXPECT_NEAR(r->AnchorMin().x, 0.05f, 1e-6f);
  EXPECT_NEAR(r->AnchorMin().y, 0.0f, 1e-6f);
  EXPECT_NEAR(r->AnchorMax().x, 0.95f, 1e-6f);
  EXPECT_NEAR(r->AnchorMax().y, 0.95f, 1e-6f);
  EXPECT_NEAR(r->WorldRect().x, 96.0f, 1e-2f);
  EXPECT_NEAR(r->WorldRect().YMax(), 1026.0f, 1e-2f);
}

TEST_F(MenuBaseTest, SafeAreaIsMeasuredAgainstTheCanvasPixels) {
  // The screen is made wider than the usual 1920: 120 / 2400 = 0.05, while dividing by 1920 would
  // give 0.0625.
  engine.Service<Input>().SetScreenSize(2400, 1080);
  Screen::SetSafeArea({120, 0, 2160, 1080});
  test::TestMenu* m = MakeFittedMenu(false);
  m->UpdateSafeArea();
  EXPECT_NEAR(m->contentToAdjust->AnchorMin().x, 0.05f, 1e-6f);
  EXPECT_NEAR(m->contentToAdjust->AnchorMax().x, 0.95f, 1e-6f);
}

TEST_F(MenuBaseTest, BannerRaisesTheContentsBottomEdge) {
  ShowBannerNow();
  ASSERT_TRUE(KTAdvertManager::Banner().IsBannerShowing());
  Screen::SetSafeArea({0, 30, 1920, 1050});
  test::TestMenu* m = MakeFittedMenu(true);
  m->Show();
  const float banner = KTAdvertManager::Banner().GetNonPaddedHeight({1920, 1080});
  // The bottom offset adds up the 30 below the safe area, the banner's height and a fixed gap of
  // 25.
  EXPECT_NEAR(m->contentToAdjust->OffsetMin().y, 30.0f + banner + 25.0f, 1e-3f);
  EXPECT_NEAR(m->contentToAdjust->OffsetMin().x, 0.0f, 1e-6f);
}

TEST_F(MenuBaseTest, TopBannerLowersTheContentsTopEdge) {
  ShowBannerNow();
  test::TestMenu* m = MakeFittedMenu(true);
  MenuBase::AdjustSafeSpace(canvas, m->contentToAdjust.Get(), true, true);
  const float banner = KTAdvertManager::Banner().GetNonPaddedHeight({1920, 1080});
  // Negative because the top offset is measured upwards from the anchor, so lowering the edge
  // means going below zero.
  EXPECT_NEAR(m->contentToAdjust->OffsetMax().y, -(banner + 25.0f), 1e-3f);
}

TEST_F(MenuBaseTest, WithoutTheBannerOnlyTheAnchorsChangeAndARaisedEdgeStays) {
  ShowBannerNow();
  test::TestMenu* m = MakeFittedMenu(true);
  m->Show();
  const float raised = m->contentToAdjust->OffsetMin().y;
  ASSERT_GT(raised, 25.0f);
  KTAdvertManager::Banner().Hide();
  // With no banner up the fit writes anchors and leaves offsets as they are, so the earlier raise
  // remains.
  m->UpdateSafeArea();
  EXPECT_EQ(m->contentToAdjust->OffsetMin().y, raised);
  // A menu that does not want the banner is not raised even while it shows.
  test::TestMenu* other = MakeFittedMenu(false);
  ShowBannerNow();
  other->UpdateSafeArea();
  EXPECT_EQ(other->contentToAdjust->OffsetMin().y, 0.0f);
}

TEST_F(MenuBaseTest, ShowSwitchesTheBannerToWhatTheMenuWants) {
  // The network is set before the manager is created, so that it has one ready to load a banner
  // from.
  KTAdvertManager::SetNetwork(std::make_shared<test::ReadyNetwork>());
  KTAdvertManager::Create({});
  test::TestMenu* wants = MakeMenu("Wants");
  wants->showBanner = true;
  test::TestMenu* not_ = MakeMenu("Not");
  wants->Show();
  // The banner comes up through a queued action, which has to run before it can be seen; hiding it
  // below takes effect at once.
  RuntimeUtility::RunPendingActions();
  EXPECT_TRUE(KTAdvertManager::Banner().IsBannerShowing());
  not_->Show();
  EXPECT_FALSE(KTAdvertManager::Banner().IsBannerShowing());
}

TEST_F(MenuBaseTest, MissingCanvasOrContentSkipsTheFit) {
  test::TestMenu* m = MakeFittedMenu(false);
  m->canvasParent = nullptr;
  Screen::SetSafeArea({96, 0, 1728, 1026});
  m->UpdateSafeArea();
  // The anchor is still the one `Stretch` gave, although the safe area would have moved it to
  // 0.05.
  EXPECT_EQ(m->contentToAdjust->AnchorMin(), (Vector2{0, 0}));
}

TEST_F(MenuBaseTest, EmptyMenuNameSendsNoPageView) {
  test::TestMenu* m = MakeMenu("Quiet");
  m->menuName.clear();
  m->Show();
  EXPECT_TRUE(analytics->PageViews().empty());
}

TEST_F(MenuBaseTest, ValidationFillsAndSquashesTheName) {
  test::TestMenu* m = MakeMenu("Menu Level Selection");
  m->menuName.clear();
  // An empty name is filled from the object's name, then its spaces are taken out.
  m->OnValidate();
  EXPECT_EQ(m->menuName, "MenuLevelSelection");
  // Two spaces in a row, to show that the whole run goes and not just one of them.
  m->menuName = "Tool  Menu";
  m->OnValidate();
  EXPECT_EQ(m->menuName, "ToolMenu");
}

TEST_F(MenuBaseTest, HideLeavesTopBarAndBannerAlone) {
  MenuManager* mm = MakeManager(MakeMenu("Main"));
  TopBar* bar = MakeTopBar(mm);
  test::TestMenu* m = MakeMenu("Bare", TopBarOptions::Everything);
  m->Show();
  EXPECT_TRUE(bar->panel->ActiveSelf());
  m->Hide();
  EXPECT_FALSE(m->IsMenuShowing());
  EXPECT_TRUE(bar->panel->ActiveSelf());
  // The bar still points at the hidden menu; it changes when another menu is shown, not on hide.
  EXPECT_EQ(bar->currentMenu.Get(), m);
}

}  // namespace
}  // namespace jw
