/*
 * Drives the main menu inside a menu stack and checks where its buttons lead, which rating links
 * it accepts, how the quit question is answered and what the video advert pays. The saved flags
 * are set before the first frame, because the menu decides in that frame whether to send the
 * player on to the tool menu. Message boxes and advert answers arrive in later frames, so the
 * tests step the engine before they look for them. Some tests call a click handler directly, to
 * reach it even when its button is hidden.
 */
#include "game/ui/MenuMain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "game/model/state/GameConstants.h"
#include "tests/support/game/ScriptedServices.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using namespace jw;

// The menu under test is a full MenuMain, while the tool and character menus are stubs that only
// have to turn up on top of the stack.
class MenuMainTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    box = MakeMessageBox();
    SceneObject* o = CreateObject("Main", &canvas->GetTransform());
    RectOf(o)->Stretch();
    // Kept inactive while its fields are wired, so the menu does not start with empty buttons.
    // SetUp activates it as its last step.
    o->SetActive(false);
    main = o->AddComponent<MenuMain>();
    SceneObject* root = CreateObject("MainRoot", &o->GetTransform());
    RectOf(root)->Stretch();
    main->menuRootObject = root;
    auto button = [&](const char* n, Vector2 at) {
      SceneObject* b = test::MakeElement(n, root->GetTransform(), at, {200, 90});
      b->AddComponent<Image>();
      return b->AddComponent<Button>();
    };
    main->playButton = button("Play", {960, 400});
    main->videoAdCoinsButton = button("VideoCoins", {960, 250});
    main->charactersButton = button("Characters", {960, 100});
    main->btnRateMe = button("Rate", {1300, 100});
    tools = MakeMenu("Tools");
    characters = MakeMenu("Characters");
    main->charactersMenu = characters;
    // Created without a main menu, because the fixture's own MenuMain takes that place on the next
    // line.
    manager = MakeManager(nullptr);
    manager->mainMenu = main;
    manager->toolSelectionMenu = tools;
    o->SetActive(true);
  }
  void TearDown() override {
    // The quit request is static state of Application and would otherwise carry over into the next
    // test.
    Application::ClearQuitRequest();
    UiFixture::TearDown();
  }

  KTMsgBox* box = nullptr;
  MenuMain* main = nullptr;
  test::TestMenu* tools = nullptr;
  test::TestMenu* characters = nullptr;
  MenuManager* manager = nullptr;
};

TEST_F(MenuMainTest, AFirstTimePlayerGoesStraightToTheToolMenu) {
  // Guards the test's premise: a fresh save has to count as a first opening.
  ASSERT_TRUE(SaveData::FirstOpen());
  StepFrame();
  EXPECT_EQ(manager->Top(), tools);
}

TEST_F(MenuMainTest, PlayPushesTheToolMenuAndCharactersTheirScreen) {
  // With the flag still set, the first frame would push the tool menu by itself and the Play click
  // would prove nothing.
  SaveData::SetFirstOpen(false);
  StepFrame();
  EXPECT_EQ(manager->Top(), main);
  main->playButton->Click();
  EXPECT_EQ(manager->Top(), tools);
  manager->PopMenu(true);
  main->charactersButton->Click();
  EXPECT_EQ(manager->Top(), characters);
}

// Rate opens the rating page through the same opener as the settings' links, and only a web
// address: without one the button is not shown at all.
TEST_F(MenuMainTest, RateOpensTheRatingPageOrHidesWithoutAWebAddress) {
  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  SaveData::SetFirstOpen(false);
  StepFrame();
  // The default address and a plain http one pass. An empty link, other schemes, an https address
  // without a host and one with a line break inside must all hide the button.
  const struct {
    std::string link;
    bool shown;
  } cases[] = {{MenuMain::kDefaultRateUrl, true},
               {"http://ratings.example/jetwash", true},
               {"", false},
               {"mailto:rate@jetwash.example", false},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"https://", false},
               {"https://a\nb", false}};
  for (const auto& c : cases) {
    opened.clear();
    main->rateUrl = c.link;
    // Show works out the button's visibility, so it runs again after each change of the link.
    main->Show();
    EXPECT_EQ(main->btnRateMe->GetSceneObject()->ActiveSelf(), c.shown) << c.link;
    // Calls the handler and not the button, so a bad link has to be refused here too and not just
    // by hiding the button.
    main->RateOnClick();
    if (c.shown) {
      ASSERT_EQ(opened.size(), 1u) << c.link;
      EXPECT_EQ(opened[0], c.link);
    } else {
      EXPECT_TRUE(opened.empty()) << c.link;
    }
  }
  main->rateUrl = MenuMain::kDefaultRateUrl;
  main->Show();
  opened.clear();
  // The loop used the handler alone; this click proves that the button is wired to it.
  main->btnRateMe->Click();
  EXPECT_EQ(opened.size(), 1u);
  // The opener refers to the local vector, so it is removed before that goes out of scope.
  Application::SetUrlOpener(nullptr);
}

TEST_F(MenuMainTest, TheQuitQuestionIsAnsweredByBackNoAndYes) {
  SaveData::SetFirstOpen(false);
  // The manager ignores the back button until the tutorial is completed.
  SaveData::SetHasCompletedTutorial(true);
  StepFrame();
  PressBack();
  StepFrame();
  ASSERT_TRUE(KTMsgBox::IsShowingDialog());
  EXPECT_EQ(box->titleLabel->GetText(), "QUIT GAME?");
  EXPECT_EQ(box->mainTextLabel->GetText(), "Are you sure you want to quit the game?");
  PressBack();  // back answers the question as the close button does
  StepFrame();
  EXPECT_FALSE(KTMsgBox::IsShowingDialog());
  EXPECT_FALSE(Application::IsQuitRequested());

  main->OnBackButtonPressed();
  StepFrame();
  box->buttonNo->Click();
  EXPECT_FALSE(Application::IsQuitRequested());

  main->OnBackButtonPressed();
  StepFrame();
  // Yes comes last, since the request it makes stays set until TearDown clears it.
  box->buttonYes->Click();
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(MenuMainTest, InTheEditorYesDoesNotQuit) {
  // The override lasts until the end of this test's scope.
  GameConstants::ScopedPlatformOverride editor({true, false, false});
  main->OnBackButtonPressed();
  StepFrame();
  box->buttonYes->Click();
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(MenuMainTest, TheVideoAdvertPaysAHundredOnceAndHidesItsButton) {
  ScriptedServices services;
  KTAdvertManager::Create({});
  SaveData::SetFirstOpen(false);
  SaveData::SetCoins(5);
  StepFrame();
  main->videoAdCoinsButton->Click();
  // The button disappears once the reward is paid, so waiting for that also waits for the advert's
  // answer. The balance is then 5 + 100 = 105.
  ASSERT_TRUE(StepUntil([&] { return !main->videoAdCoinsButton->GetSceneObject()->ActiveSelf(); }));
  EXPECT_EQ(SaveData::Coins(), 105);
  // The second value of the pair is the placement that the advert was requested for.
  EXPECT_EQ(services.AdvertPresenter().shown.back().second, "MainMenuVideoCoins");
}

TEST_F(MenuMainTest, TheVideoAdvertNearTheTopStopsAtTheIntLimit) {
  ScriptedServices services;
  KTAdvertManager::Create({});
  SaveData::SetFirstOpen(false);
  // Adding 100 here would pass the limit by 70. The balance must stop at INT32_MAX and not wrap
  // round to a negative number.
  SaveData::SetCoins(INT32_MAX - 30);
  StepFrame();
  main->videoAdCoinsButton->Click();
  ASSERT_TRUE(StepUntil([&] { return !main->videoAdCoinsButton->GetSceneObject()->ActiveSelf(); }));
  EXPECT_EQ(SaveData::Coins(), INT32_MAX);
}

TEST_F(MenuMainTest, AFailedVideoAdvertPaysNothing) {
  ScriptedServices services;
  KTAdvertManager::Create({});
  services.SetNextRewardedResult(false);
  SaveData::SetFirstOpen(false);
  StepFrame();
  main->VideoAdCoinsOnClick();
  // After a failure the button stays visible, so the wait ends on the message box.
  ASSERT_TRUE(StepUntil([] { return KTMsgBox::IsShowingDialog(); }));
  EXPECT_EQ(box->titleLabel->GetText(), "AN ERROR OCURRED");
  // No coins were set in this test, so 160 is the balance that a new save starts with.
  EXPECT_EQ(SaveData::Coins(), 160);
  EXPECT_TRUE(main->videoAdCoinsButton->GetSceneObject()->ActiveSelf());
}

}  // namespace
