/*
 * Checks the queue that carries actions from any thread to the main thread. Add only stores an
 * action; the engine that the queue was installed on runs the stored actions in its next frame, in
 * the order they were added. Each engine has its own queue, and AddThreadSafeAction uses the one
 * of the current engine.
 */
#include "game/model/services/RuntimeUtility.h"

#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/game/model/services/ServicesFixture.h"

namespace {

using RuntimeUtilityTest = jw::test::ServicesFixture;

TEST_F(RuntimeUtilityTest, AnActionFromAnotherThreadRunsOnTheMainThreadNextFrame) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  int runs = 0;
  // The queue is fetched here on the main thread and handed over, so the worker need not look up
  // the current one.
  std::thread worker([&, queue = RuntimeUtility::CurrentQueue()] {
    queue->Add([&] {
      ranOn = std::this_thread::get_id();
      ++runs;
    });
  });
  worker.join();
  EXPECT_EQ(runs, 0);
  StepFrame();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, mainThread);
  StepFrame();
  EXPECT_EQ(runs, 1);
}

TEST_F(RuntimeUtilityTest, ActionsRunInOrderAndOnesAddedWhileDrainingWaitAFrame) {
  std::vector<int> order;
  RuntimeUtility::AddThreadSafeAction([&] {
    order.push_back(1);
    // Adding from inside a running action must neither block nor extend the current batch: the
    // first frame gives {1, 2}, the second appends 3.
    RuntimeUtility::AddThreadSafeAction([&] { order.push_back(3); });
  });
  RuntimeUtility::AddThreadSafeAction([&] { order.push_back(2); });
  StepFrame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  StepFrame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RuntimeUtilityTest, InstallingTwiceDrainsOncePerFrame) {
  // The fixture has installed the queue already. A second drain in the same frame would also run
  // the nested action and make runs 2.
  RuntimeUtility::Install(engine);
  int runs = 0;
  RuntimeUtility::AddThreadSafeAction([&] {
    ++runs;
    RuntimeUtility::AddThreadSafeAction([&] { ++runs; });
  });
  StepFrame();
  EXPECT_EQ(runs, 1);
}

TEST_F(RuntimeUtilityTest, AFailingActionDoesNotStopTheOthers) {
  int runs = 0;
  RuntimeUtility::AddThreadSafeAction([] { throw std::runtime_error("boom"); });
  RuntimeUtility::AddThreadSafeAction([&] { ++runs; });
  StepFrame();
  EXPECT_EQ(runs, 1);
}

TEST_F(RuntimeUtilityTest, ManyThreadsLoseNothing) {
  // A plain int is enough, since the workers only add and the increments run on the main thread in
  // StepFrame: 8 x 500 = 4000.
  int runs = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t) {
    workers.emplace_back([&, queue = RuntimeUtility::CurrentQueue()] {
      for (int i = 0; i < 500; ++i) queue->Add([&] { ++runs; });
    });
  }
  for (auto& w : workers) w.join();
  StepFrame();
  EXPECT_EQ(runs, 4000);
}

// Each engine drains its own queue: an action handed to one game never runs in another, and
// one handed to a game that has gone never runs at all.
TEST_F(RuntimeUtilityTest, EachEngineRunsOnlyItsOwnActions) {
  int first = 0;
  int second = 0;
  std::shared_ptr<RuntimeUtility::Queue> gone;
  {
    // While it lives, this engine is the current one, so the calls below reach its queue and not
    // the fixture's.
    jw::Engine other;
    RuntimeUtility::Install(other);
    RuntimeUtility::AddThreadSafeAction([&] { ++second; });
    gone = RuntimeUtility::CurrentQueue();
    StepFrame();  // the fixture's engine
    EXPECT_EQ(second, 0);
    other.RunFrame(1.0 / 60.0);
    EXPECT_EQ(second, 1);
  }
  RuntimeUtility::AddThreadSafeAction([&] { ++first; });
  // The shared pointer keeps the queue object valid after its engine is gone, but no frame drains
  // it, so second stays at 1.
  gone->Add([&] { ++second; });
  StepFrame();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
