#include "game/model/services/LocalAdvertNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace jetwash;

namespace {

using Fill = LocalAdvertNetwork::Fill;

TEST(LocalAdvertNetworkTest, ParseFill) {
  Fill fill = Fill::Normal;
  EXPECT_TRUE(LocalAdvertNetwork::ParseFill("fail", fill));
  EXPECT_EQ(fill, Fill::AlwaysFail);
  EXPECT_TRUE(LocalAdvertNetwork::ParseFill("unavailable", fill));
  EXPECT_EQ(fill, Fill::Unavailable);
  EXPECT_TRUE(LocalAdvertNetwork::ParseFill("normal", fill));
  EXPECT_EQ(fill, Fill::Normal);
  // Names are matched with their case, so "Fail" is refused.
  EXPECT_FALSE(LocalAdvertNetwork::ParseFill("Fail", fill));
}

TEST(LocalAdvertNetworkTest, AnswersComeFromTheWorkerThread) {
  LocalAdvertNetwork network({Fill::Normal, 0.0, 1.0});
  network.Start({});
  std::atomic<bool> answered = false;
  std::thread::id answeredOn;
  network.RequestAdvert(KTAdFormat::Rewarded, [&](bool ready) {
    answeredOn = std::this_thread::get_id();
    EXPECT_TRUE(ready);
    answered = true;
  });
  // Waits about two seconds at least before giving up. The atomic flag is set last in the
  // callback, so once it reads true the thread id written before it is visible here.
  for (int i = 0; i < 1000 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(answered);
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST(LocalAdvertNetworkTest, StopAnswersOpenRequestsWithFalseOnce) {
  LocalAdvertNetwork network({Fill::Unavailable, 0.0, 60.0});
  network.Start({});
  int answers = 0;
  bool lastReady = true;
  network.RequestAdvert(KTAdFormat::Rewarded, [&](bool ready) {
    ++answers;
    lastReady = ready;
  });
  network.Stop();
  // Read straight after Stop with no waiting, so the callback must have run before Stop returned.
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(lastReady);
  network.Stop();
  EXPECT_EQ(answers, 1);
}

TEST(LocalAdvertNetworkTest, BeforeStartNothingIsReady) {
  LocalAdvertNetwork network;
  // Starts as true so that only a callback made inside RequestAdvert can turn it false.
  bool ready = true;
  network.RequestAdvert(KTAdFormat::Interstitial, [&](bool r) { ready = r; });
  EXPECT_FALSE(ready);
}

}  // namespace
