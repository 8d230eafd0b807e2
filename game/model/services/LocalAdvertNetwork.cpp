/*
 * Simulates adverts with one load time per format and a list of waiting requests, both guarded by
 * one mutex. RequestAdvert queues a request with a deadline, and AnswerDue takes out those that
 * are ready or expired and answers them. The worker thread drives AnswerDue, or an action that
 * queues itself again each frame does. Stop ends either mode and answers what is left with false.
 */
#include "game/model/services/LocalAdvertNetwork.h"

#include <algorithm>
#include <system_error>

#include "game/model/services/RuntimeUtility.h"

namespace jetwash {

namespace {
// The result indexes the three entries of readyAt, so format values must lie in 0 to 2.
size_t Index(KTAdFormat f) { return static_cast<size_t>(f); }
}

LocalAdvertNetwork::~LocalAdvertNetwork() { Stop(); }

bool LocalAdvertNetwork::ParseFill(std::string_view text, Fill& out) {
  if (text == "normal") out = Fill::Normal;
  else if (text == "fail") out = Fill::AlwaysFail;
  else if (text == "unavailable") out = Fill::Unavailable;
  else return false;
  return true;
}

// time_point::max() means never: no current time reaches it, so the format stays not ready.
LocalAdvertNetwork::Clock::time_point LocalAdvertNetwork::LoadedAt() const {
  if (settings.fill == Fill::Unavailable) return Clock::time_point::max();
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.loadSeconds));
}

void LocalAdvertNetwork::Start(const std::vector<std::shared_ptr<KTMediationUnit>>&) {
  std::lock_guard lock(mutex);
  stopping = false;
  // Loading begins with the first Start only; a later one keeps the load times already set.
  if (!started) {
    started = true;
    readyAt.fill(LoadedAt());
  }
  if (worker.joinable() || polled) return;
  try {
    worker = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    polled = true;
    PollEachFrame();
  }
}

void LocalAdvertNetwork::PollEachFrame() {
  // A weak pointer lets the network be destroyed while an action is still queued; the action then
  // finds nothing and the chain ends.
  const std::weak_ptr<LocalAdvertNetwork> self = weak_from_this();
  RuntimeUtility::AddThreadSafeAction([self] {
    const auto network = self.lock();
    if (!network) return;
    std::unique_lock lock(network->mutex);
    if (network->stopping) {
      network->polled = false;
      return;
    }
    network->AnswerDue(lock);
    lock.unlock();
    network->PollEachFrame();
  });
}

void LocalAdvertNetwork::RequestAdvert(KTAdFormat format, std::function<void(bool)> answer) {
  {
    std::lock_guard lock(mutex);
    if (started && !stopping && settings.fill != Fill::AlwaysFail) {
      const auto now = Clock::now();
      // A deadline of now has an interstitial answered in the next pass. A rewarded request made
      // at 10 s with a 4 s wait expires at 14 s, and a banner does not expire.
      Clock::time_point deadline = now;
      if (format == KTAdFormat::Banner) deadline = Clock::time_point::max();
      if (format == KTAdFormat::Rewarded) {
        deadline = now + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(settings.rewardedWaitSeconds));
      }
      requests.push_back({format, deadline, std::move(answer)});
      wake.notify_all();
      return;
    }
  }
  // Not started, stopped or failing: no advert, answered at once.
  answer(false);
}

void LocalAdvertNetwork::Consume(KTAdFormat format) {
  std::lock_guard lock(mutex);
  readyAt[Index(format)] = LoadedAt();
  wake.notify_all();
}

KTPaidAdImpressionData LocalAdvertNetwork::Impression(KTAdFormat format) const {
  KTPaidAdImpressionData d;
  d.precision = 1;
  d.currency = "USD";
  d.adSource = "PartnerAds";
  switch (format) {
    case KTAdFormat::Banner: d.valueMicros = 400; d.adUnitId = "jetwash-banner"; break;
    case KTAdFormat::Interstitial: d.valueMicros = 6000; d.adUnitId = "jetwash-interstitial"; break;
    case KTAdFormat::Rewarded: d.valueMicros = 15000; d.adUnitId = "jetwash-rewarded"; break;
  }
  // Micros are millionths of the currency unit: 6000 becomes 0.006.
  d.value = static_cast<double>(d.valueMicros) / 1e6;
  return d;
}

// Enter with the lock held; it is held again on return. Answers run unlocked so that they may call
// back into RequestAdvert or Consume. The list may have changed by then, so it is scanned again
// until nothing is due.
LocalAdvertNetwork::Clock::time_point LocalAdvertNetwork::AnswerDue(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    const auto now = Clock::now();
    std::vector<std::pair<std::function<void(bool)>, bool>> answers;
    auto next = Clock::time_point::max();
    for (auto it = requests.begin(); it != requests.end();) {
      const bool ready = readyAt[Index(it->format)] <= now;
      if (ready || now >= it->deadline) {
        answers.emplace_back(std::move(it->answer), ready);
        it = requests.erase(it);
        continue;
      }
      next = std::min({next, it->deadline, readyAt[Index(it->format)]});
      ++it;
    }
    if (answers.empty()) return next;
    lock.unlock();
    for (auto& [answer, ready] : answers) answer(ready);
    lock.lock();
  }
}

void LocalAdvertNetwork::Run() {
  std::unique_lock lock(mutex);
  while (!stopping) {
    const auto next = AnswerDue(lock);
    // Stop may have run while AnswerDue was unlocked. Its wake-up would be missed, and the wait
    // below could last forever.
    if (stopping) break;
    if (next == Clock::time_point::max()) wake.wait(lock);
    else wake.wait_until(lock, next);
  }
}

void LocalAdvertNetwork::Stop() {
  std::vector<Request> open;
  {
    std::lock_guard lock(mutex);
    stopping = true;
    open.swap(requests);
    wake.notify_all();
  }
  // Joined without the mutex, which the worker needs in order to leave its loop. The id check
  // keeps an answer that calls Stop on the worker from joining itself.
  if (worker.joinable() && worker.get_id() != std::this_thread::get_id()) worker.join();
  for (auto& r : open) r.answer(false);
}

}  // namespace jetwash
