#include "engine/core/Background.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

struct Road {
  const char* name;
  bool threads;
};

class BackgroundTest : public ::testing::TestWithParam<Road> {};

// Both roads give the work's answer, and its failure, through the future.
TEST_P(BackgroundTest, AnswerAndFailureArriveThroughTheFuture) {
  auto answer = jw::RunInBackground([] { return 42; }, GetParam().threads);
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(answer.get(), 42);

  auto failure = jw::RunInBackground([]() -> int { throw std::runtime_error("bad content"); }, GetParam().threads);
  EXPECT_THROW(failure.get(), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Roads, BackgroundTest, ::testing::Values(Road{"Threads", true}, Road{"InPlace", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without threads the work is done, on the caller's thread, before the call returns (a caller
// that polls the future without waiting, like the scene loader, sees it ready at once).
TEST(Background, WithoutThreadsTheWorkRunsInPlaceBeforeReturning) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  auto done = jw::RunInBackground([&] { ranOn = std::this_thread::get_id(); }, false);
  EXPECT_EQ(ranOn, caller);
  EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(Background, WithThreadsTheWorkRunsOnAnotherThread) {
  const std::thread::id caller = std::this_thread::get_id();
  auto ranOn = jw::RunInBackground([] { return std::this_thread::get_id(); }, true);
  EXPECT_NE(ranOn.get(), caller);
}

}  // namespace
