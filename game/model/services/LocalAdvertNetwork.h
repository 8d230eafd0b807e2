// The simulated partner network of this build. Each format's advert takes `loadSeconds` to
// load (again after every show). Requests are answered on the network's worker thread:
//   banner        as soon as one has loaded
//   interstitial  at once, ready or not
//   rewarded      at once if ready; else it waits for the loading advert up to
//                 `rewardedWaitSeconds` (4 s), then answers not ready
// Fill::AlwaysFail answers every request "not ready" at once (load errors); Fill::Unavailable
// never loads anything, so rewarded requests time out.
// Where no thread can be started (the web build has none), the main thread answers the same
// requests at the start of each frame instead.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include "game/model/services/IAdvertNetwork.h"

namespace jetwash {

class LocalAdvertNetwork : public IAdvertNetwork, public std::enable_shared_from_this<LocalAdvertNetwork> {
 public:
  enum class Fill { Normal, AlwaysFail, Unavailable };
  struct Settings {
    Fill fill = Fill::Normal;
    double loadSeconds = 1.0;
    double rewardedWaitSeconds = 4.0;
  };

  // "normal", "fail" or "unavailable" (command line, cheats); false for anything else.
  static bool ParseFill(std::string_view text, Fill& out);

  LocalAdvertNetwork() = default;
  explicit LocalAdvertNetwork(Settings settings) : settings(settings) {}
  ~LocalAdvertNetwork() override;

  void Start(const std::vector<std::shared_ptr<KTMediationUnit>>& units) override;
  void RequestAdvert(KTAdFormat format, std::function<void(bool ready)> answer) override;
  void Consume(KTAdFormat format) override;
  KTPaidAdImpressionData Impression(KTAdFormat format) const override;
  void Stop() override;

 private:
  using Clock = std::chrono::steady_clock;
  struct Request {
    KTAdFormat format;
    Clock::time_point deadline;
    std::function<void(bool)> answer;
  };

  void Run();
  // Answers what is due; the time the next answer falls due (max: none). Unlocks while answering.
  Clock::time_point AnswerDue(std::unique_lock<std::mutex>& lock);
  void PollEachFrame();
  Clock::time_point LoadedAt() const;

  Settings settings{};
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::vector<Request> requests;
  std::array<Clock::time_point, 3> readyAt{};
  bool started = false;
  bool stopping = false;
  bool polled = false;  // no thread: the main thread answers each frame
  std::thread worker;
};

}  // namespace jetwash
