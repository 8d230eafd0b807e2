// Scriptable services for tests of any part of the game. Made in an engine, it installs its
// backends in that engine's game (the current one): analytics events are kept in memory,
// adverts come from a scripted network that answers each request at once (the answer still
// reaches the game through the main-thread queue, so step a frame), full-screen adverts are
// "watched" at once, and consent follows the script. They stay until the engine goes; the
// next engine starts with the local backends.
//
//   ScriptedServices services;            // consent Obtained, adverts created and ready
//   services.SetNextRewardedResult(false); // the next rewarded advert fails
//   ... StepFrame(); EXPECT_EQ(services.EventsNamed("RewardedVideo").size(), 1u);
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/model/services/AnalyticsEvent.h"
#include "game/model/services/IAdvertNetwork.h"
#include "game/model/services/IAdvertPresenter.h"
#include "game/model/services/IConsentPresenter.h"
#include "game/model/services/KTConsentManagement.h"

class ScriptedAnalyticsBackend : public jetwash::IAnalyticsBackend {
 public:
  void Record(const jetwash::AnalyticsEvent& event) override;
  std::vector<jetwash::AnalyticsEvent> Events() const;
  void Clear();

 private:
  mutable std::mutex mutex;
  std::vector<jetwash::AnalyticsEvent> events;
};

class ScriptedAdvertNetwork : public IAdvertNetwork {
 public:
  void Start(const std::vector<std::shared_ptr<KTMediationUnit>>&) override { started = true; }
  void RequestAdvert(KTAdFormat format, std::function<void(bool ready)> answer) override;
  void Consume(KTAdFormat) override {}
  KTPaidAdImpressionData Impression(KTAdFormat format) const override;
  void Stop() override { started = false; }

  // Answers for the coming requests of a format, in order; when none is queued the format's
  // default answer is used (true: ready).
  void QueueAnswer(KTAdFormat format, bool ready);
  void SetDefaultAnswer(KTAdFormat format, bool ready);
  int RequestCount(KTAdFormat format) const;

 private:
  mutable std::mutex mutex;
  bool started = false;
  std::deque<bool> queued[3];
  bool defaults[3] = {true, true, true};
  int requests[3] = {0, 0, 0};
};

// Records what was shown; answers with the next scripted outcome (Completed by default).
class ScriptedAdvertPresenter : public IAdvertPresenter {
 public:
  void ShowFullScreenAdvert(KTAdFormat format, const std::string& placement,
                            std::function<void(KTAdvertOutcome)> done) override;
  void SetBannerVisible(bool visible) override { bannerVisible = visible; }

  std::deque<KTAdvertOutcome> outcomes;
  std::vector<std::pair<KTAdFormat, std::string>> shown;
  bool bannerVisible = false;
};

// Keeps the form open until AnswerForm is called (or answers at once when `answerAtOnce`).
class ScriptedConsentPresenter : public IConsentPresenter {
 public:
  void ShowConsentForm(std::function<void(KTConsentChoice)> done) override;
  bool AnswerForm(KTConsentChoice choice);  // false when no form is open
  int timesShown = 0;
  bool answerAtOnce = false;
  KTConsentChoice atOnceChoice = KTConsentChoice::Consent;

 private:
  std::function<void(KTConsentChoice)> pending;
};

// The consent service's answer, as a test scripts it, until the player answers the form.
class ScriptedConsentStatus : public IConsentStatusSource {
 public:
  std::optional<KTConsentStatus> KnownStatus() const override { return status; }
  void Answered() override { status.reset(); }
  std::optional<KTConsentStatus> status = KTConsentStatus::Obtained;
};

class ScriptedServices {
 public:
  ScriptedServices();
  ScriptedServices(const ScriptedServices&) = delete;
  ScriptedServices& operator=(const ScriptedServices&) = delete;

  // Adverts.
  void SetNextRewardedResult(bool success);  // false: no advert, the failure callback runs
  void SetNextRewardedOutcome(KTAdvertOutcome outcome);  // for an advert that is shown
  ScriptedAdvertNetwork& Network() { return *network; }
  ScriptedAdvertPresenter& AdvertPresenter() { return *advertPresenter; }

  // Consent: scripted until the form is answered; nullopt leaves it to the stored answer.
  void SetConsent(std::optional<KTConsentStatus> status);
  ScriptedConsentPresenter& ConsentPresenter() { return *consentPresenter; }

  // Analytics.
  std::vector<jetwash::AnalyticsEvent> AnalyticsEvents() const { return analytics->Events(); }
  std::vector<jetwash::AnalyticsEvent> EventsNamed(const std::string& name) const;
  void ClearAnalytics() { analytics->Clear(); }

 private:
  std::shared_ptr<ScriptedAnalyticsBackend> analytics = std::make_shared<ScriptedAnalyticsBackend>();
  std::shared_ptr<ScriptedAdvertNetwork> network = std::make_shared<ScriptedAdvertNetwork>();
  std::shared_ptr<ScriptedAdvertPresenter> advertPresenter = std::make_shared<ScriptedAdvertPresenter>();
  std::shared_ptr<ScriptedConsentPresenter> consentPresenter = std::make_shared<ScriptedConsentPresenter>();
  std::shared_ptr<ScriptedConsentStatus> consentStatus = std::make_shared<ScriptedConsentStatus>();
};
