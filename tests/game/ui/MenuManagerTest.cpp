/*
 * Checks the menu stack: which menus are shown, in what order they are hidden and shown, which
 * page views are reported, who hears the back button and which sounds play. Stub menus write lines
 * such as "Main.Hide" into a shared log, and tests compare the whole log, so the order of calls
 * counts as much as the calls. A back press goes to a full-screen advert or consent form first,
 * then to the message box, and last to the top menu. A second fixture gives each menu sound its
 * own level, so that one mixed sample tells which sounds were started.
 */
#include "game/ui/MenuManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "game/model/services/AudioController.h"
#include "game/ui/AdvertOverlay.h"
#include "game/ui/ConsentForm.h"
#include "tests/game/ui/UiFixture.h"

using namespace jetwash;

namespace jw {
namespace {

// Each test starts with the main menu alone on the stack, already shown and initialised once, and
// with the tutorial done so that back works.
class MenuManagerTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SaveData::SetHasCompletedTutorial(true);
    main = MakeMenu("Main");
    tools = MakeMenu("Tools");
    levels = MakeMenu("Levels");
    manager = MakeManager(main);
    manager->toolSelectionMenu = tools;
    manager->levelSelectionMenu = levels;
    StepFrame();  // Start: ClearToMainMenu(true)
    // The start frame has shown the main menu already. Clearing both records leaves each test with
    // its own calls only.
    log.clear();
    analytics->events.clear();
  }
  // Turns the manager's handles into plain pointers, bottom of the stack first, so that a whole
  // stack can be compared at once.
  std::vector<MenuBase*> Stack() {
    std::vector<MenuBase*> out;
    for (const auto& h : manager->GetMenuStack()) out.push_back(h.Get());
    return out;
  }
  test::TestMenu* main = nullptr;
  test::TestMenu* tools = nullptr;
  test::TestMenu* levels = nullptr;
  MenuManager* manager = nullptr;
};

TEST_F(MenuManagerTest, StartShowsTheMainMenuAlone) {
  EXPECT_EQ(MenuManager::Instance(), manager);
  EXPECT_EQ(Stack(), std::vector<MenuBase*>{main});
  EXPECT_TRUE(main->IsMenuShowing());
  EXPECT_EQ(main->initCount, 1);
}

TEST_F(MenuManagerTest, PushHidesTheTopAndShowsTheNewMenu) {
  manager->PushMenu(tools);
  // The old top is hidden before the new menu is shown.
  EXPECT_EQ(log, (std::vector<std::string>{"Main.Hide", "Tools.Show"}));
  EXPECT_FALSE(main->IsMenuShowing());
  EXPECT_TRUE(tools->IsMenuShowing());
  // Only the menu that comes into view counts as a page view; hiding the main menu adds none.
  EXPECT_EQ(analytics->PageViews(), std::vector<std::string>{"Tools"});
  manager->PopMenu(true);
  EXPECT_EQ(Stack(), std::vector<MenuBase*>{main});
  EXPECT_TRUE(main->IsMenuShowing());
  EXPECT_FALSE(tools->IsMenuShowing());
  EXPECT_EQ(main->initCount, 1);  // initialised once, whatever the number of shows
}

// The same menu is both the one to hide and the one to show. It has to end up visible after the
// second push, and again after the pop that uncovers its first entry.
TEST_F(MenuManagerTest, PushingTheTopMenuAgainStacksItTwice) {
  manager->PushMenu(tools);
  manager->PushMenu(tools);
  EXPECT_EQ(Stack(), (std::vector<MenuBase*>{main, tools, tools}));
  EXPECT_TRUE(tools->IsMenuShowing());
  manager->PopMenu(true);
  EXPECT_EQ(Stack(), (std::vector<MenuBase*>{main, tools}));
  EXPECT_TRUE(tools->IsMenuShowing());
  EXPECT_EQ(tools->initCount, 1);
}

// The stack is not left empty: when its last menu is popped, the main menu is put back.
TEST_F(MenuManagerTest, PoppingTheLastMenuRebuildsTheMainMenu) {
  manager->PopMenu(true);
  EXPECT_EQ(Stack(), std::vector<MenuBase*>{main});
  EXPECT_TRUE(main->IsMenuShowing());
  EXPECT_EQ(log, (std::vector<std::string>{"Main.Hide", "Main.Show"}));
  // The argument decides whether the menu that is now on top gets shown. With false the main menu
  // is on the stack but stays hidden.
  manager->PopMenu(false);
  EXPECT_EQ(Stack(), std::vector<MenuBase*>{main});
  EXPECT_FALSE(main->IsMenuShowing());
}

// Back is first offered to the menu and then pops it. As this was the last entry, the main menu is
// put back, which gives Hide followed by Show.
TEST_F(MenuManagerTest, BackOnTheOnlyMenuHidesAndShowsItAgain) {
  PressBack();
  EXPECT_EQ(log, (std::vector<std::string>{"Main.Back", "Main.Hide", "Main.Show"}));
  EXPECT_EQ(Stack(), std::vector<MenuBase*>{main});
  EXPECT_TRUE(main->IsMenuShowing());
}

TEST_F(MenuManagerTest, OverlayLeavesTheMenuBelowVisibleAndPopShowsItAgain) {
  manager->OverlayMenu(tools);
  EXPECT_TRUE(main->IsMenuShowing());
  EXPECT_TRUE(tools->IsMenuShowing());
  manager->PopMenu(true);
  // The log has no "Main.Hide", as an overlay leaves the menu below alone. The pop still calls
  // Show on it, although it was visible all along, and so reports a second page view.
  EXPECT_EQ(log, (std::vector<std::string>{"Tools.Show", "Tools.Hide", "Main.Show"}));
  EXPECT_EQ(analytics->PageViews(), (std::vector<std::string>{"Tools", "Main"}));
}

// Unlike a push, this never hides the menu below, whichever way the second argument is set.
TEST_F(MenuManagerTest, StackMenuIsSilentAndShowsOnlyWhenAsked) {
  manager->StackMenu(tools, false);
  EXPECT_EQ(Stack(), (std::vector<MenuBase*>{main, tools}));
  EXPECT_FALSE(tools->IsMenuShowing());
  EXPECT_TRUE(main->IsMenuShowing());
  manager->StackMenu(levels, true);
  EXPECT_TRUE(levels->IsMenuShowing());
}

TEST_F(MenuManagerTest, ClearToMainMenuHidesEverythingAndShowsTheMainMenuAgain) {
  manager->PushMenu(tools);
  manager->PushMenu(levels);
  log.clear();
  analytics->events.clear();
  manager->ClearToMainMenu(true);
  // Hiding runs from the top of the stack down and includes the main menu, which is then shown
  // afresh. The menus in between are not shown on the way, so there is a single page view.
  EXPECT_EQ(log, (std::vector<std::string>{"Levels.Hide", "Tools.Hide", "Main.Hide", "Main.Show"}));
  EXPECT_EQ(Stack(), std::vector<MenuBase*>{main});
  EXPECT_EQ(analytics->PageViews(), std::vector<std::string>{"Main"});
  // With false the stack is still reset to the main menu, but nothing is shown.
  manager->ClearToMainMenu(false);
  EXPECT_FALSE(main->IsMenuShowing());
  EXPECT_EQ(Stack(), std::vector<MenuBase*>{main});
}

// Both calls change what is visible and leave the stack itself as it was.
TEST_F(MenuManagerTest, HideAndShowTopRunTheTopMenusShowAgain) {
  manager->PushMenu(tools);
  log.clear();
  manager->HideMenuTopOfStack();
  EXPECT_FALSE(tools->IsMenuShowing());
  manager->ShowMenuTopOfStack();
  EXPECT_TRUE(tools->IsMenuShowing());
  EXPECT_EQ(log, (std::vector<std::string>{"Tools.Hide", "Tools.Show"}));
  EXPECT_EQ(Stack(), (std::vector<MenuBase*>{main, tools}));
}

TEST_F(MenuManagerTest, OnlyTheTopMenuIsUpdated) {
  manager->OverlayMenu(tools);
  StepFrames(3);
  EXPECT_EQ(tools->updates, 3);
  // The main menu is still visible under the overlay, yet gets no further update: being shown is
  // not enough, it has to be on top.
  EXPECT_EQ(main->updates, 1);  // the frame before the overlay
}

TEST_F(MenuManagerTest, BackDoesNothingBeforeTheTutorialIsDone) {
  manager->PushMenu(tools);
  MakeMessageBox();
  // Opens a question first, so that a back press wrongly let through would have something to
  // answer as well as a menu to pop.
  KTMsgBox::Show("Quit Game?", "Are you sure you want to quit the game?", KTMsgBoxType::YesNo);
  StepFrame();
  ASSERT_TRUE(KTMsgBox::IsShowingDialog());
  log.clear();
  // Withdrawn only after the menu and the box are in place, so the flag is the one thing that can
  // stop the press.
  SaveData::SetHasCompletedTutorial(false);
  PressBack();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(KTMsgBox::IsShowingDialog());
  EXPECT_EQ(Stack(), (std::vector<MenuBase*>{main, tools}));
}

TEST_F(MenuManagerTest, BackAnswersAnOpenMessageBoxFirst) {
  manager->PushMenu(tools);
  MakeMessageBox();
  std::vector<KTMsgBoxResponse> answers;
  KTMsgBox::Show("Quit Game?", "Are you sure you want to quit the game?", KTMsgBoxType::YesNo,
                 [&](KTMsgBoxResponse r) { answers.push_back(r); });
  StepFrame();
  log.clear();
  PressBack();
  // Back on a yes-or-no question counts as No, and it answers once.
  EXPECT_EQ(answers, std::vector<KTMsgBoxResponse>{KTMsgBoxResponse::No});
  EXPECT_TRUE(log.empty());  // the menu heard nothing
  EXPECT_FALSE(KTMsgBox::IsShowingDialog());
  // With the box gone, the next press reaches the menu again.
  PressBack();
  EXPECT_EQ(log.front(), "Tools.Back");
}

TEST_F(MenuManagerTest, BackIsIgnoredWhileTheAdvertBlockerIsUp) {
  manager->PushMenu(tools);
  SceneObject* blocker = CreateObject("Blocker", &canvas->GetTransform());
  // A new object is active, so the blocker is up from the moment it is assigned, and back has to
  // be ignored at once.
  manager->advertBlockerPanel = blocker;
  log.clear();
  PressBack();
  EXPECT_TRUE(log.empty());
  blocker->SetActive(false);
  PressBack();
  EXPECT_EQ(log.front(), "Tools.Back");
}

TEST_F(MenuManagerTest, BackNeverReachesBelowAFullScreenAdvertOrTheConsentForm) {
  // Back closes an advert once its countdown is over (as a phone's back would) and is
  // swallowed before that; the consent form wants an answer and swallows it always.
  enum class Layer { Interstitial, Rewarded, Consent };
  // One press of back for each layer and waiting time. An interstitial still swallows it after 0.5
  // s and closes at 4 s; a rewarded advert swallows it after 1 s and closes at 6 s. The expected
  // outcome list is empty where the layer must stay open.
  struct Case {
    Layer layer;
    double secondsBeforeBack;
    bool closes;
    std::vector<KTAdvertOutcome> outcome;
  } cases[] = {
      {Layer::Interstitial, 0.5, false, {}},
      {Layer::Interstitial, 4.0, true, {KTAdvertOutcome::Completed}},
      {Layer::Rewarded, 1.0, false, {}},
      {Layer::Rewarded, 6.0, true, {KTAdvertOutcome::Completed}},
      {Layer::Consent, 1.0, false, {}},
  };
  AdvertOverlay* advert = AdvertOverlay::Build();
  ConsentForm* consent = ConsentForm::Build();
  MakeMessageBox();
  StepFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layer));
    // Resets the stack, so that every round has the tool menu on top and an unanswered question
    // between it and the layer.
    manager->ClearToMainMenu(true);
    manager->PushMenu(tools);
    std::vector<KTMsgBoxResponse> answers;
    KTMsgBox::Show("Sure?", "Really?", KTMsgBoxType::YesNo, [&](KTMsgBoxResponse r) { answers.push_back(r); });
    StepFrame();
    std::vector<KTAdvertOutcome> outcomes;
    std::vector<KTConsentChoice> choices;
    if (c.layer == Layer::Consent) consent->ShowConsentForm([&](KTConsentChoice ch) { choices.push_back(ch); });
    else advert->ShowFullScreenAdvert(c.layer == Layer::Rewarded ? KTAdFormat::Rewarded : KTAdFormat::Interstitial,
                                      "", [&](KTAdvertOutcome o) { outcomes.push_back(o); });
    // Turns seconds into frames of 0.05 s: 0.5 s gives 10 frames and 4 s gives 80.
    StepFrames(static_cast<int>(c.secondsBeforeBack / 0.05), 0.05);
    log.clear();
    PressBack();
    EXPECT_TRUE(log.empty());       // the tool menu heard nothing
    EXPECT_TRUE(answers.empty());   // nor the message box under the layer
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(outcomes, c.outcome);
    // The two layers are never up together, so one test covers both: something still shows exactly
    // when back was swallowed.
    EXPECT_EQ(advert->IsShowing() || consent->IsShowing(), !c.closes);
    EXPECT_EQ(Stack(), (std::vector<MenuBase*>{main, tools}));
    // A layer that swallowed the press is closed by its own button here, so that it cannot cover
    // the next round.
    if (advert->IsShowing()) advert->CloseOnClick();
    if (consent->IsShowing()) consent->DeclineOnClick();
    // With the layer gone, back answers the message box again.
    PressBack();
    // A single answer also proves that the earlier press did not reach the box late.
    EXPECT_EQ(answers, std::vector<KTMsgBoxResponse>{KTMsgBoxResponse::No});
  }
}

TEST_F(MenuManagerTest, MenuThatDoesNotPopOnBackStays) {
  // The menu can refuse to be popped by back; the stack must then keep it on top.
  tools->popMenuOnBackButtonPressed = false;
  manager->PushMenu(tools);
  PressBack();
  EXPECT_EQ(Stack(), (std::vector<MenuBase*>{main, tools}));
}

TEST_F(MenuManagerTest, DisplayFunctionsPushTheirMenus) {
  manager->DisplayToolSelectionMenu();
  manager->DisplayLevelSelectionMenu();
  EXPECT_EQ(Stack(), (std::vector<MenuBase*>{main, tools, levels}));
  // An unwired field changes nothing (and the current menu stays shown).
  manager->DisplaySettingsMenu();
  EXPECT_EQ(Stack().size(), 3u);
  EXPECT_TRUE(levels->IsMenuShowing());
}

TEST_F(MenuManagerTest, EmptyStackOperationsDoNothing) {
  // Emptied by hand through the reference that GetMenuStack returns, since popping would put the
  // main menu back.
  manager->GetMenuStack().clear();
  manager->HideMenuTopOfStack();
  manager->ShowMenuTopOfStack();
  manager->UpdateCurrentMenuSafeZone();
  PressBack();
  StepFrame();
  EXPECT_TRUE(manager->GetMenuStack().empty());
  EXPECT_TRUE(log.empty());
}

// The sounds of the menu stack, heard through the headless audio device.
AudioClipRef Level(const char* name, float value) {
  // Every sample has the same value, so whichever one is read gives the level of the clip.
  return std::make_shared<const AudioClip>(name, 1, std::vector<float>(2400, value));
}

// Plays the menu sounds into a headless device. There is no tutorial flag to set here, because the
// test calls the manager directly and never presses back.
class MenuSoundsTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SceneObject* o = CreateObject("Audio");
    o->AddComponent<AudioSource>();
    auto* audio = o->AddComponent<AudioController>();
    // Each level is twice the one before, so any sum names its parts: 0.03 is the click with the
    // forward sound, 0.05 the click with the back sound.
    audio->buttonClick = Level("click", 0.01f);
    audio->menuForward = Level("forward", 0.02f);
    audio->menuBack = Level("back", 0.04f);
    main = MakeMenu("Main");
    other = MakeMenu("Other");
    manager = MakeManager(main);
    StepFrame();
    Flush();
  }
  // Level of the next sample, then the rest of the sounds played out.
  float Heard() {
    // Drops what was captured before, so that sample 0 is the one rendered next. The flush
    // afterwards keeps this sound out of the following reading.
    device.Clear();
    device.Render(1);
    const float v = device.Samples()[0];
    Flush();
    return v;
  }
  // 4800 is twice the length of a clip, so a sound that has just begun plays out to its end.
  void Flush() { device.Render(4800); }

  test::TestMenu* main = nullptr;
  test::TestMenu* other = nullptr;
  MenuManager* manager = nullptr;
  // Has to stay above the device: members are initialised in the order of declaration, and the
  // device is built on this reference.
  AudioMixer& mixer = engine.Service<AudioMixer>();
  HeadlessAudioDevice device{mixer};
};

// Pushing, overlaying and showing the top menu sound as forward; popping and hiding it sound as
// back.
TEST_F(MenuSoundsTest, ForwardAndBackwardEachWithAClick) {
  EXPECT_NEAR(Heard(), 0.0f, 1e-6f);  // the start's clear to the main menu is silent
  manager->PushMenu(other);
  EXPECT_NEAR(Heard(), 0.03f, 1e-5f);
  manager->PopMenu();
  EXPECT_NEAR(Heard(), 0.05f, 1e-5f);
  manager->OverlayMenu(other);
  EXPECT_NEAR(Heard(), 0.03f, 1e-5f);
  manager->HideMenuTopOfStack();
  EXPECT_NEAR(Heard(), 0.05f, 1e-5f);
  manager->ShowMenuTopOfStack();
  EXPECT_NEAR(Heard(), 0.03f, 1e-5f);
  manager->StackMenu(other, true);
  // StackMenu and ClearToMainMenu are read together: a sound from either would lift the level
  // above zero.
  manager->ClearToMainMenu(true);
  EXPECT_NEAR(Heard(), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace jw
