/*
 * Checks that a ClipBank runs each recipe once, gives every caller the same clip and waits for its
 * worker when destroyed. Prepare sets the worker going through the recipes, and Get hands out a
 * clip, making it on the spot if nobody has. The recipes count their runs or block on a promise,
 * which lets a test choose the moment.
 */
#include "engine/audio/ClipBank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

using jw::AudioClip;
using jw::AudioClipRef;
using jw::ClipBank;

AudioClipRef Clip(const char* name) { return std::make_shared<const AudioClip>(name, 1, std::vector<float>(16, 0.25f)); }

TEST(ClipBankTest, EachClipIsMadeOnceAndEveryCallerGetsIt) {
  std::atomic<int> made[3] = {0, 0, 0};
  std::vector<ClipBank::Recipe> recipes;
  for (int i = 0; i < 3; ++i) recipes.push_back([&made, i] { ++made[i]; return Clip("clip"); });
  ClipBank bank(std::move(recipes));
  bank.Prepare();
  bank.Prepare();  // a second call starts nothing new
  std::vector<AudioClipRef> seen[2];
  std::thread other([&] {
    for (size_t i = 0; i < bank.Size(); ++i) seen[1].push_back(bank.Get(i));
  });
  // Goes from last to first while the other thread goes from first to last, so the two ask for
  // different clips at the same time. Each fills its own vector, which needs no lock.
  for (size_t i = 0; i < bank.Size(); ++i) seen[0].push_back(bank.Get(bank.Size() - 1 - i));
  other.join();
  for (size_t i = 0; i < bank.Size(); ++i) {
    ASSERT_NE(seen[1][i], nullptr);
    EXPECT_EQ(seen[1][i], seen[0][bank.Size() - 1 - i]);
    EXPECT_EQ(seen[1][i], bank.Get(i));
  }
  for (const auto& count : made) EXPECT_EQ(count.load(), 1);
  EXPECT_EQ(bank.Get(3), nullptr);  // no such recipe
}

TEST(ClipBankTest, WithoutPrepareTheCallerMakesTheClip) {
  int made = 0;
  ClipBank bank({[&made] { ++made; return Clip("only"); }});
  EXPECT_EQ(made, 0);
  EXPECT_EQ(bank.Get(0)->Name(), "only");
  EXPECT_EQ(bank.Get(0), bank.Get(0));
  EXPECT_EQ(made, 1);
}

// The worker writes into the bank: a bank destroyed while the worker is inside a recipe waits
// for that recipe instead of leaving the worker to write into freed memory.
TEST(ClipBankTest, DestroyingTheBankWaitsForTheClipItsWorkerIsMaking) {
  std::promise<void> entered;
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<bool> firstMade{false};
  auto bank = std::make_unique<ClipBank>(std::vector<ClipBank::Recipe>{
      [&] {
        entered.set_value();
        opened.wait();
        firstMade = true;
        return Clip("first");
      },
      [] { return Clip("second"); }});
  bank->Prepare();
  entered.get_future().wait();
  // reset() blocks until the recipe returns, and the recipe waits for the gate, so another thread
  // has to open it; opening it here after reset() would hang.
  std::thread opener([&] { gate.set_value(); });
  bank.reset();
  EXPECT_TRUE(firstMade);
  opener.join();
}

}  // namespace
