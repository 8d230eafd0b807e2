/*
 * Clicks through the settings screen and checks each control three ways: what it shows, what it
 * saves and what it changes in the running game. The fixture builds the whole screen from real
 * toggles and steppers, and the tests push it on the menu stack, which makes it read the saved
 * values. Saved values are also checked on disk, once by reopening the store under a new engine
 * and once by comparing the file after each click. Links go to a recording opener, and full-screen
 * requests to a recording handler where a test sets one, so nothing outside the process is
 * touched.
 */
#include "game/ui/MenuSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/platform/Haptics.h"
#include "game/flow/QualityController.h"
#include "game/flow/SettingsApplier.h"
#include "game/model/save/PlayerSettings.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTNativeUtilsManager.h"
#include "tests/support/game/ScriptedServices.h"
#include "tests/game/ui/UiFixture.h"

using namespace jetwash;

namespace {

using namespace jw;

// Holds a fully wired settings menu that is not yet on the stack, so a test can change saved
// values first and then push it to see them shown.
class MenuSettingsTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Records each address in place of opening it, and reports success to the caller.
    Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    manager = MakeManager(MakeMenu("Main"));
    cheats = MakeMenu("Cheats");
    manager->cheatsMenu = cheats;
    SceneObject* o = CreateObject("Settings", &canvas->GetTransform());
    RectOf(o)->Stretch();
    // Inactive until every field is set, so that the menu starts with its controls in place.
    o->SetActive(false);
    menu = o->AddComponent<MenuSettings>();
    // The helpers below attach their elements to this root, so it must exist before the first of
    // them is called.
    root = CreateObject("SettingsRoot", &o->GetTransform());
    RectOf(root)->Stretch();
    root->SetActive(false);
    menu->menuRootObject = root;
    menu->toggleSoundButton = Toggle("Sound");
    menu->toggleVibrationButton = Toggle("Vibration");
    menu->toggleMusicButton = Toggle("Music");
    menu->invertLookToggle = Toggle("Invert");
    menu->stripedHighlightToggle = Toggle("Stripes");
    menu->fullScreenToggle = Toggle("FullScreen");
    menu->privacyButton = MakeButton("Privacy");
    menu->termsButton = MakeButton("Terms");
    menu->contactUsButton = MakeButton("Contact");
    menu->updateConsentButton = MakeButton("Consent");
    menu->cheatsMenuButton = MakeButton("Cheats");
    menu->footerText = test::MakeElement("Footer", root->GetTransform(), {960, 50}, {1000, 50})->AddComponent<Text>();
    menu->fieldOfViewStepper = Stepper("Fov");
    menu->lookSensitivityStepper = Stepper("Look");
    menu->masterVolumeStepper = Stepper("Volume");
    menu->qualityStepper = Stepper("Quality");
    menu->frameRateStepper = Stepper("FrameRate");
    o->SetActive(true);
    QualityController::Instance()->InitialiseQualitySettings();  // as start-up does: High here
    StepFrame();
  }
  void TearDown() override {
    // The opener refers to this fixture, so it has to go before the fixture does.
    Application::SetUrlOpener(nullptr);
    // The vibration test changes the haptics object behind Get(), which the scene does not own, so
    // it is switched on again for later tests.
    Haptics::Get().SetEnabled(true);
    UiFixture::TearDown();
  }
  // All buttons may share one position, because the tests call Click on them and do not aim at the
  // screen.
  Button* MakeButton(const std::string& name) {
    SceneObject* b = test::MakeElement(name, root->GetTransform(), {100, 100}, {100, 50});
    b->AddComponent<Image>();
    return b->AddComponent<Button>();
  }
  // Makes a switch whose knob rests at x = 30 when on and at x = -30 when off, with a different
  // background colour for each state.
  ToggleItem* Toggle(const std::string& name) {
    SceneObject* o = test::MakeElement(name, root->GetTransform(), {100, 100}, {120, 60});
    auto* t = o->AddComponent<ToggleItem>();
    t->background = o->AddComponent<Image>();
    t->Button = o->AddComponent<Button>();
    t->toggle = RectOf(test::MakeElement(name + "Knob", o->GetTransform(), {30, 30}, {50, 50}));
    t->onPosition = {30, 0};
    t->offPosition = {-30, 0};
    t->onBackground = Color{0, 1, 0, 1};
    t->offBackground = Color{0.5f, 0.5f, 0.5f, 1};
    return t;
  }
  // Makes a stepper with a minus and a plus button and a value label. The buttons hang under the
  // menu root; only the label is a child of the stepper.
  SettingStepper* Stepper(const std::string& name) {
    SceneObject* o = test::MakeElement(name, root->GetTransform(), {100, 100}, {300, 60});
    auto* s = o->AddComponent<SettingStepper>();
    s->decreaseButton = MakeButton(name + "-");
    s->increaseButton = MakeButton(name + "+");
    s->valueText = test::MakeElement(name + "Value", o->GetTransform(), {150, 30}, {100, 60})->AddComponent<Text>();
    return s;
  }
  // Reads the knob's position and not the saved flag, so the checks cover what the player sees.
  // Zero lies midway between the two rest positions.
  static bool IsOn(const ToggleItem* t) { return t->toggle->AnchoredPosition().x > 0; }

  MenuManager* manager = nullptr;
  test::TestMenu* cheats = nullptr;
  MenuSettings* menu = nullptr;
  SceneObject* root = nullptr;
  std::vector<std::string> opened;
};

TEST_F(MenuSettingsTest, SoundSwitchTwiceReturnsToWhereItStarted) {
  manager->PushMenu(menu);
  ASSERT_TRUE(SaveData::SoundEnabled());
  EXPECT_TRUE(IsOn(menu->toggleSoundButton.Get()));
  menu->toggleSoundButton->Button->Click();
  EXPECT_FALSE(SaveData::SoundEnabled());
  EXPECT_FALSE(IsOn(menu->toggleSoundButton.Get()));
  EXPECT_EQ(menu->toggleSoundButton->background->GetColor(), menu->toggleSoundButton->offBackground);
  // Turning sound off takes the listener's volume to 0; turning it on again must bring back the
  // full 1.
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  menu->toggleSoundButton->Button->Click();
  EXPECT_TRUE(SaveData::SoundEnabled());
  EXPECT_TRUE(IsOn(menu->toggleSoundButton.Get()));
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

TEST_F(MenuSettingsTest, MusicSwitchShowsAndFlipsItsOwnSavedFlag) {
  // Switched off before the menu opens, so a switch that always starts in the on position would
  // fail.
  SaveData::SetMusicEnabled(false);
  manager->PushMenu(menu);
  EXPECT_FALSE(IsOn(menu->toggleMusicButton.Get()));  // shows the saved flag, not a fixed look
  menu->toggleMusicButton->Button->Click();
  EXPECT_TRUE(SaveData::MusicEnabled());
  EXPECT_TRUE(IsOn(menu->toggleMusicButton.Get()));
  menu->toggleMusicButton->Button->Click();
  EXPECT_FALSE(SaveData::MusicEnabled());
  EXPECT_FALSE(IsOn(menu->toggleMusicButton.Get()));
  // The sound switch is left alone: it stays the master.
  EXPECT_TRUE(SaveData::SoundEnabled());
  // Music has a flag of its own: flipping it must not change the volume of everything else.
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

TEST_F(MenuSettingsTest, VibrationSwitchDrivesTheHaptics) {
  manager->PushMenu(menu);
  EXPECT_TRUE(IsOn(menu->toggleVibrationButton.Get()));  // set when the scene starts
  menu->toggleVibrationButton->Button->Click();
  EXPECT_FALSE(SaveData::VibrationEnabled());
  // Checks the haptics object as well as the saved flag, since saving alone would not stop the
  // vibration.
  EXPECT_FALSE(Haptics::Get().Enabled());
  EXPECT_FALSE(IsOn(menu->toggleVibrationButton.Get()));
  menu->toggleVibrationButton->Button->Click();
  EXPECT_TRUE(Haptics::Get().Enabled());
}

TEST_F(MenuSettingsTest, LinksOpenTheConfiguredAddresses) {
  menu->privacyButton->GetSceneObject()->SetActive(true);
  manager->PushMenu(menu);
  menu->privacyButton->Click();
  menu->termsButton->Click();
  // Changed after the menu is already open, so the address has to be read at the time of the
  // click.
  menu->supportEmail = "help@example.org";
  menu->contactUsButton->Click();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], MenuSettings::kDefaultPrivacyPolicyUrl);
  EXPECT_EQ(opened[1], MenuSettings::kDefaultTermsUrl);
  // Searching backwards from position 0 finds the text only at the very start, so a result of 0
  // means that the mail link begins with it. The comparison stops after the model label, because
  // the model depends on the machine.
  EXPECT_EQ(opened[2].rfind("mailto:help@example.org?subject=What%20I%20think%20of%20" +
                                MenuSettings::MyEscapeURL(Application::ProductName()) + "&body=%0A%0A%0A%0A%0A%0A%0AModel%3A%20",
                            0),
            0u)
      << opened[2];
  EXPECT_NE(opened[2].find("%0AApp%20Version%3A%20" + MenuSettings::MyEscapeURL(Application::Version())), std::string::npos);
  // A link that is not http, https or mailto never reaches the system.
  opened.clear();
  // The privacy link opened normally a few lines above, so it can only be the new scheme that
  // blocks it now.
  menu->privacyPolicyUrl = "file:///etc/passwd";
  menu->privacyButton->Click();
  EXPECT_TRUE(opened.empty());
}

TEST_F(MenuSettingsTest, EscapeTurnsSpacesIntoPercentTwenty) {
  // A plus sign has to become %2B, as some readers take a bare plus for a space. The accented
  // letter is two bytes in UTF-8, C3 and A9, and each is escaped on its own. The marks - _ . and ~
  // pass unchanged.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"What I think of Jet Wash", "What%20I%20think%20of%20Jet%20Wash"},
               {"a+b", "a%2Bb"},
               {"x&y=z?", "x%26y%3Dz%3F"},
               {"caf\xC3\xA9", "caf%C3%A9"},
               {"line\nnext", "line%0Anext"},
               {"safe-_.~", "safe-_.~"}};
  for (const auto& c : cases) EXPECT_EQ(MenuSettings::MyEscapeURL(c.in), c.out) << c.in;
}

TEST_F(MenuSettingsTest, FooterNamesTheGameOnceAndItsVersion) {
  manager->PushMenu(menu);
  // The game's maker carries the game's name: it is not written twice.
  EXPECT_EQ(menu->footerText->GetText(), "Jetwash        v" + Application::Version());
  // The company is left out when it equals the product or is empty; in both cases the gap that
  // would go with it is left out too.
  const struct {
    const char* product;
    const char* company;
    const char* out;
  } cases[] = {{"Jetwash", "Jetwash", "Jetwash        v1.2"},
               {"Jetwash", "Spray Co", "Jetwash        Spray Co        v1.2"},
               {"Jetwash", "", "Jetwash        v1.2"}};
  for (const auto& c : cases) EXPECT_EQ(MenuSettings::FooterText(c.product, c.company, "1.2"), c.out) << c.company;
}

TEST_F(MenuSettingsTest, CheatsAndConsentButtonsFollowTheBuildAndTheConsentService) {
  ScriptedServices services;
  KTNativeUtilsManager::SetInHouseDevFlag(false);
  services.SetConsent(KTConsentStatus::NotRequired);
  manager->PushMenu(menu);
  // Debug builds count as in-house whatever the flag says.
  EXPECT_EQ(menu->cheatsMenuButton->GetSceneObject()->ActiveSelf(), KTNativeUtilsManager::IsDebugBuild());
  EXPECT_FALSE(menu->updateConsentButton->GetSceneObject()->ActiveSelf());
  // The buttons' visibility is settled when the menu is shown, so it is closed and opened again to
  // pick up the new flag and consent status.
  manager->PopMenu(true);
  KTNativeUtilsManager::SetInHouseDevFlag(true);
  services.SetConsent(KTConsentStatus::Obtained);
  manager->PushMenu(menu);
  EXPECT_TRUE(menu->cheatsMenuButton->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(menu->updateConsentButton->GetSceneObject()->ActiveSelf());
  menu->updateConsentButton->Click();
  // The click must bring the consent form up again although consent has already been obtained.
  EXPECT_EQ(services.ConsentPresenter().timesShown, 1);
  menu->cheatsMenuButton->Click();
  EXPECT_EQ(manager->Top(), cheats);
}

// Moves the controls away from their starting values, so that a default read back after the
// restart cannot pass for a saved value.
TEST_F(MenuSettingsTest, EveryPlayerSettingSurvivesARestart) {
  manager->PushMenu(menu);
  menu->fieldOfViewStepper->increaseButton->Click();
  menu->fieldOfViewStepper->increaseButton->Click();
  menu->lookSensitivityStepper->decreaseButton->Click();
  menu->masterVolumeStepper->decreaseButton->Click();
  menu->masterVolumeStepper->decreaseButton->Click();
  menu->qualityStepper->decreaseButton->Click();
  EXPECT_EQ(menu->frameRateStepper->valueText->GetText(), "60");
  menu->frameRateStepper->increaseButton->Click();  // either way round: 60 <-> 30
  menu->invertLookToggle->Button->Click();
  menu->stripedHighlightToggle->Button->Click();
  menu->fullScreenToggle->Button->Click();
  // The labels are checked before the restart, so a wrong step shows up here and is not mistaken
  // for a saving error.
  EXPECT_EQ(menu->fieldOfViewStepper->valueText->GetText(), "70");
  EXPECT_EQ(menu->lookSensitivityStepper->valueText->GetText(), "0.75x");
  EXPECT_EQ(menu->masterVolumeStepper->valueText->GetText(), "80%");
  EXPECT_EQ(menu->qualityStepper->valueText->GetText(), "Medium");
  EXPECT_EQ(menu->frameRateStepper->valueText->GetText(), "30");
  EXPECT_TRUE(IsOn(menu->invertLookToggle.Get()));
  // With stripes switched off the highlight falls back to Tint, which is what the saved style must
  // say further down.
  EXPECT_FALSE(IsOn(menu->stripedHighlightToggle.Get()));

  // A restart (the store reopened, a new engine's game) reads what was flushed.
  PreferenceStore::Current().Close();
  // Opens the same folder again, so the values below have to come from the file.
  ASSERT_TRUE(PreferenceStore::Current().Open(folder.Path()));
  Engine restarted;
  EXPECT_FLOAT_EQ(PlayerSettings::FieldOfView(), 70.0f);
  EXPECT_FLOAT_EQ(PlayerSettings::LookSensitivity(), 0.75f);
  EXPECT_FLOAT_EQ(PlayerSettings::MasterVolume(), 0.8f);
  EXPECT_TRUE(PlayerSettings::InvertLook());
  EXPECT_EQ(PlayerSettings::RevealHighlightStyle(), HighlightStyle::Tint);
  EXPECT_TRUE(PlayerSettings::FullScreen());
  // Asked through the controller, which has to pick up the saved level by itself.
  EXPECT_EQ(QualityController::Instance()->QualityLevel(), QualityLevel::Medium);
  EXPECT_EQ(PlayerSettings::TargetFrameRate(), 30);
}

// A restart after a crash reads only what reached the disk: every control writes the file
// itself, before the next frame, not at the next orderly close.
TEST_F(MenuSettingsTest, EveryControlFlushesTheFileAtOnce) {
  manager->PushMenu(menu);
  // Reads the whole file anew on each call, in binary mode so that no line ending is converted
  // before the comparison.
  const auto fileText = [this] {
    std::ifstream in(folder.File(PreferenceStore::kFileName), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // Each entry pairs a name for the failure message with a function that looks up the button when
  // it is needed.
  const std::pair<const char*, std::function<Button*()>> controls[] = {
      {"sound", [this] { return menu->toggleSoundButton->Button.Get(); }},
      {"vibration", [this] { return menu->toggleVibrationButton->Button.Get(); }},
      {"invert look", [this] { return menu->invertLookToggle->Button.Get(); }},
      {"highlight", [this] { return menu->stripedHighlightToggle->Button.Get(); }},
      {"full screen", [this] { return menu->fullScreenToggle->Button.Get(); }},
      {"field of view", [this] { return menu->fieldOfViewStepper->increaseButton.Get(); }},
      {"frame rate", [this] { return menu->frameRateStepper->decreaseButton.Get(); }},
      {"look speed", [this] { return menu->lookSensitivityStepper->decreaseButton.Get(); }},
      {"volume", [this] { return menu->masterVolumeStepper->decreaseButton.Get(); }},
      {"quality", [this] { return menu->qualityStepper->decreaseButton.Get(); }},
  };
  // Writes out whatever is still pending first, so that a later difference in the file comes from
  // the click alone.
  ASSERT_TRUE(PreferenceStore::Current().Save());
  for (const auto& [name, control] : controls) {
    const std::string before = fileText();
    control()->Click();
    // Both checks are needed: a click that changed nothing would also leave nothing unsaved, and
    // only the changed file shows that a value was written.
    EXPECT_FALSE(PreferenceStore::Current().HasUnsavedChanges()) << name;
    EXPECT_NE(fileText(), before) << name;
  }
}

// The switch shows the screen as it is, also when the platform changed it while the settings
// are open (the browser's Escape, or a refused request).
TEST_F(MenuSettingsTest, TheFullScreenSwitchShowsTheRealFullScreen) {
  // Added for this test alone, as the shared set-up creates no applier.
  CreateObject("Applier")->AddComponent<SettingsApplier>();
  std::vector<bool> asked;
  // Only notes what was asked for. The test then plays the platform's part itself through
  // ReportFullScreen.
  Application::SetFullScreenHandler([&](bool on) { asked.push_back(on); });
  manager->PushMenu(menu);
  const ToggleItem* toggle = menu->fullScreenToggle.Get();
  EXPECT_FALSE(IsOn(toggle));
  // A change that comes from the platform has to move the switch without a click.
  Application::ReportFullScreen(true);
  EXPECT_TRUE(IsOn(toggle));
  Application::ReportFullScreen(false);
  EXPECT_FALSE(IsOn(toggle));
  menu->fullScreenToggle->Button->Click();
  // Exactly one request, from the click. The two reports above must not have been sent back to the
  // platform as requests of their own.
  EXPECT_EQ(asked, std::vector<bool>{true});
  EXPECT_TRUE(IsOn(toggle));
  // The platform answers the request with false, as if it had refused, and the switch has to go
  // back.
  Application::ReportFullScreen(false);
  EXPECT_FALSE(IsOn(toggle));
  // The handler refers to a local vector, and both it and the full-screen state are static, so
  // they are reset here for later tests.
  Application::SetFullScreenHandler(nullptr);
  Application::SetFullScreen(false);
}

TEST_F(MenuSettingsTest, SteppersStopAtTheirEnds) {
  manager->PushMenu(menu);
  // Twelve clicks are enough to run past the end of either range, so the clicks beyond it must
  // leave the value at its limit.
  for (int i = 0; i < 12; ++i) menu->fieldOfViewStepper->increaseButton->Click();
  for (int i = 0; i < 12; ++i) menu->masterVolumeStepper->decreaseButton->Click();
  EXPECT_FLOAT_EQ(PlayerSettings::FieldOfView(), PlayerSettings::kMaxFieldOfView);
  EXPECT_FLOAT_EQ(PlayerSettings::MasterVolume(), 0.0f);
  EXPECT_EQ(menu->masterVolumeStepper->valueText->GetText(), "0%");
  // Quality wraps round Low, Medium, High.
  QualityController::Instance()->OverrideQualityLevel(QualityLevel::High);
  // From High, one step up comes round to Low, where the number steppers above would stop.
  menu->qualityStepper->increaseButton->Click();
  EXPECT_EQ(QualityController::Instance()->QualityLevel(), QualityLevel::Low);
  // The engine's own quality index has to follow the controller; Low is index 0.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

}  // namespace
