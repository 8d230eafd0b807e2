#include "tests/support/game/ScriptedServices.h"

#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/KTCloudManager.h"

using namespace jetwash;

namespace {
// Used as an index into arrays of three, so the format's value must be 0 to 2.
size_t Index(KTAdFormat f) { return static_cast<size_t>(f); }
}  // namespace

void ScriptedAnalyticsBackend::Record(const AnalyticsEvent& event) {
  std::lock_guard lock(mutex);
  events.push_back(event);
}

std::vector<AnalyticsEvent> ScriptedAnalyticsBackend::Events() const {
  std::lock_guard lock(mutex);
  return events;
}

void ScriptedAnalyticsBackend::Clear() {
  std::lock_guard lock(mutex);
  events.clear();
}

void ScriptedAdvertNetwork::RequestAdvert(KTAdFormat format, std::function<void(bool)> answer) {
  bool ready = false;
  {
    std::lock_guard lock(mutex);
    const size_t i = Index(format);
    ++requests[i];
    ready = defaults[i];
    // A queued answer is used up and the request counted even before Start, though the result is
    // then false.
    if (!queued[i].empty()) {
      ready = queued[i].front();
      queued[i].pop_front();
    }
    ready = ready && started;
  }
  // Called after the lock is released: the mutex is not recursive, so a callback that queued an
  // answer or made another request would otherwise deadlock.
  answer(ready);
}

KTPaidAdImpressionData ScriptedAdvertNetwork::Impression(KTAdFormat format) const {
  KTPaidAdImpressionData d;
  d.precision = 3;
  d.valueMicros = format == KTAdFormat::Rewarded ? 20000 : 5000;
  // Micros to whole units: 20000 gives 0.02, 5000 gives 0.005.
  d.value = static_cast<double>(d.valueMicros) / 1e6;
  d.currency = "USD";
  d.adUnitId = format == KTAdFormat::Rewarded ? "scripted-rewarded" : "scripted-other";
  d.adSource = "ScriptedNetwork";
  return d;
}

void ScriptedAdvertNetwork::QueueAnswer(KTAdFormat format, bool ready) {
  std::lock_guard lock(mutex);
  queued[Index(format)].push_back(ready);
}

void ScriptedAdvertNetwork::SetDefaultAnswer(KTAdFormat format, bool ready) {
  std::lock_guard lock(mutex);
  defaults[Index(format)] = ready;
}

int ScriptedAdvertNetwork::RequestCount(KTAdFormat format) const {
  std::lock_guard lock(mutex);
  return requests[Index(format)];
}

void ScriptedAdvertPresenter::ShowFullScreenAdvert(KTAdFormat format, const std::string& placement,
                                                   std::function<void(KTAdvertOutcome)> done) {
  shown.emplace_back(format, placement);
  KTAdvertOutcome outcome = KTAdvertOutcome::Completed;
  if (!outcomes.empty()) {
    outcome = outcomes.front();
    outcomes.pop_front();
  }
  done(outcome);
}

void ScriptedConsentPresenter::ShowConsentForm(std::function<void(KTConsentChoice)> done) {
  ++timesShown;
  if (answerAtOnce) {
    done(atOnceChoice);
    return;
  }
  pending = std::move(done);
}

bool ScriptedConsentPresenter::AnswerForm(KTConsentChoice choice) {
  if (!pending) return false;
  // Emptied before the call, so a callback that opens the form again keeps its new pending answer.
  auto done = std::move(pending);
  pending = nullptr;
  done(choice);
  return true;
}

ScriptedServices::ScriptedServices() {
  KTCloudManager::Analytics().SetBackend(analytics);
  KTAdvertManager::SetNetwork(network);
  KTAdvertManager::SetPresenter(advertPresenter);
  KTConsentManagement::SetPresenter(consentPresenter);
  KTConsentManagement::SetStatusSource(consentStatus);
}

// Appends, so calling with false and then true scripts the next two requests in that order.
void ScriptedServices::SetNextRewardedResult(bool success) { network->QueueAnswer(KTAdFormat::Rewarded, success); }

void ScriptedServices::SetNextRewardedOutcome(KTAdvertOutcome outcome) { advertPresenter->outcomes.push_back(outcome); }

void ScriptedServices::SetConsent(std::optional<KTConsentStatus> status) { consentStatus->status = status; }

std::vector<AnalyticsEvent> ScriptedServices::EventsNamed(const std::string& name) const {
  std::vector<AnalyticsEvent> out;
  for (auto& e : analytics->Events()) {
    if (e.name == name) out.push_back(e);
  }
  return out;
}
