/*
 * Builds sequences from tweens, waits and callbacks, steps the engine by fixed times, and checks
 * where the transform stands and which callbacks have run. A sequence lays its items on one
 * timeline and drives them itself, so the manager counts and kills the sequence and not the tweens
 * inside it. The tests also cover looping, playing backwards, and callbacks that start further
 * sequences.
 */
#include "engine/tween/TweenSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class TweenSequenceTest : public test::EngineFixture {
 protected:
  void SetUp() override { obj = CreateObject("coin"); }
  Transform& T() { return obj->GetTransform(); }
  SceneObject* obj = nullptr;
};

TEST_F(TweenSequenceTest, AppendedTweensRunInTurnFromWhereThePreviousLeft) {
  // The coin flight: scale up, shrink to half, move, then a callback.
  std::vector<std::string> log;
  T().SetLocalScale({0, 0, 0});
  auto s = Tweens::Sequence();
  s->Append(Tweens::Scale(T(), 1.0f, 0.25f));
  s->Append(Tweens::Scale(T(), 0.5f, 0.25f));
  s->Append(Tweens::Move(T(), {100, 0, 0}, 0.5f));
  s->AppendCallback([&] { log.push_back("arrived"); });
  // 0.25 + 0.25 + 0.5; the callback takes no time.
  EXPECT_FLOAT_EQ(s->Duration(), 1.0f);
  EXPECT_EQ(TweenManager::Get().PlayingCount(), 1);  // the nested ones are the sequence's
  StepFrames(5, 0.05);  // 0.25 s
  EXPECT_NEAR(T().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(T().Position().x, 0.0f);
  StepFrames(5, 0.05);
  EXPECT_NEAR(T().LocalScale().x, 0.5f, 1e-4f);
  EXPECT_TRUE(log.empty());
  StepFrames(10, 0.05);
  EXPECT_NEAR(T().Position().x, 100.0f, 1e-3f);
  EXPECT_EQ(log, std::vector<std::string>{"arrived"});
  // Frames past the end must not run the callback a second time.
  StepFrames(5, 0.05);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(s->IsActive());
}

TEST_F(TweenSequenceTest, ABigStepRunsEveryItemInOrder) {
  std::vector<std::string> log;
  auto s = Tweens::Sequence();
  s->AppendCallback([&] { log.push_back("start"); });
  s->Append(Tweens::MoveLocal(T(), {1, 0, 0}, 0.1f));
  // Reads the position at the moment it runs: "mid:1" shows that the first move was finished and
  // the second had not yet begun, though both fall within the same step.
  s->AppendCallback([&] { log.push_back("mid:" + std::to_string(static_cast<int>(T().LocalPosition().x))); });
  s->Append(Tweens::MoveLocal(T(), {5, 0, 0}, 0.1f));
  s->AppendCallback([&] { log.push_back("end"); });
  StepFrame(0.3);  // one frame (under the engine's long-frame cap) passes everything
  EXPECT_EQ(log, (std::vector<std::string>{"start", "mid:1", "end"}));
  EXPECT_EQ(T().LocalPosition().x, 5.0f);
}

TEST_F(TweenSequenceTest, JoinRunsAlongsideAndIntervalWaits) {
  auto s = Tweens::Sequence();
  s->AppendInterval(0.5f);
  s->Append(Tweens::MoveLocal(T(), {1, 0, 0}, 0.5f));
  // Joins the move before it, so both run from 0.5 s to 1.0 s; the check at 0.4 s still falls in
  // the wait.
  s->Join(Tweens::Scale(T(), 2.0f, 0.5f));
  StepFrames(4, 0.1);
  EXPECT_EQ(T().LocalPosition().x, 0.0f);
  StepFrames(6, 0.1);
  EXPECT_NEAR(T().LocalPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(T().LocalScale().x, 2.0f, 1e-4f);
}

TEST_F(TweenSequenceTest, RestartLoopingSequenceRewindsAndRunsCallbacksEachLoop) {
  int arrivals = 0;
  auto s = Tweens::Sequence();
  // SetEase returns a reference, and shared_from_this turns it back into the shared pointer that
  // Append takes. Linear easing makes the half-way check simple: 0.2 s of 0.5 s gives x = 0.4.
  s->Append(Tweens::MoveLocal(T(), {1, 0, 0}, 0.5f)->SetEase(Ease::Linear).SetTarget(nullptr).shared_from_this());
  s->AppendCallback([&] { ++arrivals; });
  s->SetLoops(3, LoopType::Restart);
  StepFrames(7, 0.1);  // 0.7 s: second loop at 0.2
  EXPECT_NEAR(T().LocalPosition().x, 0.4f, 1e-4f);
  EXPECT_EQ(arrivals, 1);
  // 1.7 s in total, past the three loops' 1.5 s, so the sequence has ended and rests at the end of
  // its last loop.
  StepFrames(10, 0.1);
  EXPECT_EQ(arrivals, 3);
  EXPECT_FALSE(s->IsActive());
  EXPECT_EQ(T().LocalPosition().x, 1.0f);
}

TEST_F(TweenSequenceTest, YoyoSequencePlaysBackwards) {
  auto s = Tweens::Sequence();
  s->Append(Tweens::MoveLocal(T(), {1, 0, 0}, 0.5f)->SetEase(Ease::Linear).shared_from_this());
  s->Append(Tweens::MoveLocal(T(), {1, 1, 0}, 0.5f)->SetEase(Ease::Linear).shared_from_this());
  s->SetLoops(2, LoopType::Yoyo);
  StepFrames(15, 0.1);  // 1.5 s: half way back, in the second part
  // The way out takes 1 s, so the timeline is back at 0.5, the seam between the two moves: x is
  // still 1 and y has returned to 0.
  EXPECT_NEAR(T().LocalPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(T().LocalPosition().y, 0.0f, 1e-4f);
  StepFrames(3, 0.1);
  EXPECT_NEAR(T().LocalPosition().x, 0.4f, 1e-4f);  // 1.8 s: timeline back at 0.2
  StepFrames(5, 0.1);
  EXPECT_EQ(T().LocalPosition(), (Vector3{0, 0, 0}));
}

TEST_F(TweenSequenceTest, KillByTargetLeavesNestedTweensToTheirSequence) {
  bool done = false;
  auto s = Tweens::Sequence();
  s->Append(Tweens::MoveLocal(T(), {1, 0, 0}, 0.2f));
  s->AppendCallback([&] { done = true; });
  // The nested move acts on this transform but belongs to the sequence, which has no target of its
  // own, so the kill finds nothing and the sequence plays on.
  EXPECT_EQ(Tweens::Kill(&T()), 0);
  StepFrames(5, 0.1);
  EXPECT_TRUE(done);
}

TEST_F(TweenSequenceTest, SequenceTaggedWithATargetCanBeKilled) {
  bool done = false;
  auto s = Tweens::Sequence();
  s->Append(Tweens::MoveLocal(T(), {1, 0, 0}, 0.2f));
  s->AppendCallback([&] { done = true; });
  s->SetTarget(&T());
  // Passing true completes the sequence before it goes: the move jumps to its end and the callback
  // runs without a frame being stepped. The result counts the sequence once, not its parts.
  EXPECT_EQ(Tweens::Kill(&T(), true), 1);
  EXPECT_TRUE(done);
  EXPECT_EQ(T().LocalPosition().x, 1.0f);
}

TEST_F(TweenSequenceTest, CallbackMayStartANewSequence) {
  int shakes = 0;
  auto s = Tweens::Sequence();
  s->Append(Tweens::Scale(T(), 1.2f, 0.08f));
  s->Append(Tweens::Scale(T(), 1.0f, 0.08f));
  s->AppendCallback([&] {
    ++shakes;
    // Started while the manager is in the middle of an update. The local handle is gone when the
    // callback returns, yet the new sequence must play on: shakes reaches 2 only if its own
    // callback runs.
    auto again = Tweens::Sequence();
    again->Append(Tweens::Scale(T(), 1.2f, 0.08f));
    again->AppendCallback([&] { ++shakes; });
  });
  StepFrames(30, 0.02);
  EXPECT_EQ(shakes, 2);
}

}  // namespace
}  // namespace jw
