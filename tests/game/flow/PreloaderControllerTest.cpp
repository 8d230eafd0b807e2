/*
 * Runs the preloader scene under scripted consent and checks when the main scene starts to load,
 * what is started along with it and when the switch happens. The fixture registers both scenes,
 * and the main one's preload blocks on a worker until releaseLoad is set, so a test can look at a
 * load that is half done. Tests set the consent status before Start, since it decides how long the
 * preloader waits, and then step frames of 0.05 s. The load has begun once loadGameOp is set.
 */
#include "game/flow/PreloaderController.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/QualityController.h"
#include "game/model/state/SceneIds.h"
#include "tests/support/game/ScriptedServices.h"
#include "tests/game/model/services/ServicesFixture.h"

namespace {

using namespace jw;

class PreloaderControllerTest : public test::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    services = std::make_unique<ScriptedServices>();
    // The builder fills label, icon and preloader, so they are null until Start has loaded the
    // scene. It also links the label and icon to the component before any frame runs.
    engine.Scenes().RegisterScene({static_cast<int>(SceneIds::Ids::Preloader), "Preloader", {}, [this](Scene&) {
                                     SceneObject* o = CreateObject("Preloader");
                                     label = CreateObject("Percent", &o->GetTransform())->AddComponent<Text>();
                                     icon = CreateObject("Icon", &o->GetTransform());
                                     preloader = o->AddComponent<PreloaderController>();
                                     preloader->loadPercentileText = label;
                                     preloader->loadingIconTransform = icon;
                                   }});
    engine.Scenes().RegisterScene({static_cast<int>(SceneIds::Ids::MainGame), "MainGame",
                                   [this](LoadProgress& p) {
                                     // Progress stays at one half until releaseLoad is set, which
                                     // gives the label test a steady value to wait for.
                                     p.Report(0.5f);
                                     while (!releaseLoad.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                   },
                                   [](Scene&) { CreateObject("MainMarker"); }});
  }
  void TearDown() override {
    // Comes first: a worker still in its wait loop would otherwise never finish while the fixture
    // is torn down.
    releaseLoad = true;
    services.reset();
    // The setting is static and the preloader turns it on, so it is put back for the tests that
    // follow.
    Application::SetNeverSleep(false);
    ServicesFixture::TearDown();
  }
  void Start() {
    engine.Scenes().LoadSceneNow(static_cast<int>(SceneIds::Ids::Preloader));
  }
  bool InMain() { return engine.Scenes().ActiveScene()->BuildIndex() == static_cast<int>(SceneIds::Ids::MainGame); }
  // Frames of 0.05 s until the load has started; the seconds that took.
  double SecondsUntilLoad(double limit = 10.0) {
    // Time is counted in whole frames, so callers allow some slack. If the load never starts, the
    // loop ends at the limit and the result fails their upper bounds.
    double t = 0.0;
    while (!preloader->loadGameOp && t < limit) {
      StepFrame(0.05);
      t += 0.05;
    }
    return t;
  }

  std::unique_ptr<ScriptedServices> services;
  PreloaderController* preloader = nullptr;
  Text* label = nullptr;
  SceneObject* icon = nullptr;
  // Atomic because the test thread writes it while the loading worker reads it.
  std::atomic<bool> releaseLoad{false};
};

TEST_F(PreloaderControllerTest, CreationKeepsTheScreenAwake) {
  Start();
  EXPECT_TRUE(Application::NeverSleep());
}

TEST_F(PreloaderControllerTest, ConsentAllowingAdvertsLoadsAtOnceAndStartsTheAdverts) {
  services->SetConsent(KTConsentStatus::Obtained);
  Start();
  const double t = SecondsUntilLoad();
  EXPECT_LT(t, 0.3);  // a few frames, no 3-second wait
  EXPECT_TRUE(KTAdvertManager::IsCreated());
  EXPECT_TRUE(KTCloudManager::IsCreated());
  EXPECT_EQ(Application::TargetFrameRate(), PreloaderController::kTargetFrameRate);
  EXPECT_EQ(QualityController::Instance()->QualityLevel(), QualityLevel::High);
}

TEST_F(PreloaderControllerTest, UnsettledConsentWaitsThreeSecondsAndNinePolls) {
  services->SetConsent(KTConsentStatus::Pending);  // cannot request, no form, may update
  Start();
  const double t = SecondsUntilLoad();
  // Nine polls in 2.25 s are 0.25 s apart, so the load is due at 5.25 s. The bounds allow one
  // frame less, 5.2 s, and a few frames more, 5.55 s.
  EXPECT_GT(t, 3.0 + 2.25 - 0.05);
  EXPECT_LT(t, 3.0 + 2.25 + 0.3);
  EXPECT_FALSE(KTAdvertManager::IsCreated());
  EXPECT_EQ(services->ConsentPresenter().timesShown, 0);
}

TEST_F(PreloaderControllerTest, StatusSettlingDuringThePollsEndsThemEarly) {
  services->SetConsent(KTConsentStatus::Pending);
  Start();
  // Half a second past the 3-second wait and well before the polls would run out at 5.25 s.
  StepFrames(70, 0.05);  // 3.5 s: into the polls
  ASSERT_FALSE(preloader->loadGameOp);
  services->SetConsent(KTConsentStatus::NotRequired);  // may no longer update
  // Seven frames are 0.35 s, longer than one poll interval of 0.25 s, so the next poll sees the
  // new status. The load has then started by 3.85 s.
  StepFrames(7, 0.05);
  EXPECT_TRUE(preloader->loadGameOp);
}

TEST_F(PreloaderControllerTest, AConsentFormHoldsTheSwitchUntilItIsAnsweredAndItsAnswerStartsTheAdverts) {
  services->SetConsent(KTConsentStatus::Required);
  Start();
  const double t = SecondsUntilLoad();
  EXPECT_GT(t, 2.9);  // the 3-second wait, then the form is due at once
  EXPECT_LT(t, 3.3);
  EXPECT_EQ(services->ConsentPresenter().timesShown, 1);
  // Lets the load finish, so that only the open form can still hold the switch.
  releaseLoad = true;
  ASSERT_TRUE(StepUntil([&] { return preloader->loadGameOp->IsLoaded(); }));
  StepFrames(5, 0.05);
  EXPECT_FALSE(InMain());  // loaded, held while the form is open
  EXPECT_FALSE(KTAdvertManager::IsCreated());
  // Set before the form is answered, so that the dismissed listener already finds a status that
  // allows adverts.
  services->SetConsent(KTConsentStatus::Obtained);
  ASSERT_TRUE(services->ConsentPresenter().AnswerForm(KTConsentChoice::Consent));
  ASSERT_TRUE(StepUntil([&] { return InMain(); }));
  EXPECT_TRUE(KTAdvertManager::IsCreated());  // through the dismissed listener
}

TEST_F(PreloaderControllerTest, TheLabelShowsWholePercents) {
  // The fraction is cut off, not rounded: 45.6 becomes 45.
  EXPECT_EQ(PreloaderController::PercentText(0.456f), "45%");
  EXPECT_EQ(PreloaderController::PercentText(0.0f), "0%");
  EXPECT_EQ(PreloaderController::PercentText(1.0f), "100%");
  services->SetConsent(KTConsentStatus::Obtained);
  Start();
  // Called only to step up to the start of the load; the time it returns is not needed.
  SecondsUntilLoad();
  EXPECT_TRUE(label->GetText().empty());  // counting starts the frame after
  StepFrame(0.05);
  EXPECT_EQ(label->GetText().back(), '%');
  // The worker reports half of the preload, 0.45 of the whole.
  ASSERT_TRUE(StepUntil([&] { return label->GetText() == "45%"; }));
  // Until here the worker was blocked, so the label could rest at 45%; now the load may end and
  // the scene switch.
  releaseLoad = true;
  ASSERT_TRUE(StepUntil([&] { return InMain(); }));
}

TEST_F(PreloaderControllerTest, TheIconTurns) {
  services->SetConsent(KTConsentStatus::Obtained);
  Start();
  // releaseLoad is still false, so the main scene cannot take over and the icon still exists when
  // its angle is read.
  StepFrames(10, 0.05);
  const float z = icon->GetTransform().LocalEulerAngles().z;
  // The two bounds accept a turn either way and reject an icon that has hardly moved, whether its
  // angle reads near 0 or near 360.
  EXPECT_GT(z, 10.0f);
  EXPECT_LT(z, 350.0f);
}

}  // namespace
