/*
 * Checks single tweens: when they read their start value, where they stand at a given time, and
 * how they loop, wait, complete and get killed. A tween made through Tweens runs by itself as
 * engine frames are stepped, so the tests set it up, step frames of fixed length and compare with
 * a position worked out by hand. Most choose linear easing, which makes the value a plain fraction
 * of the elapsed time.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// Each test animates a fresh object. T() looks the transform up through obj, so it must not be
// called once obj has been destroyed.
class TweenTest : public test::EngineFixture {
 protected:
  void SetUp() override { obj = CreateObject("o"); }
  Transform& T() { return obj->GetTransform(); }
  SceneObject* obj = nullptr;
};

TEST_F(TweenTest, MoveLocalReachesTheEndAndCompletes) {
  int completes = 0;
  auto t = Tweens::MoveLocal(T(), {10, 0, 0}, 1.0f);
  t->SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  StepFrames(5, 0.1);
  EXPECT_NEAR(T().LocalPosition().x, 5.0f, 1e-4f);
  // 1.1 s in all, past the duration. The extra time must not push the value beyond its target,
  // which is why the position is compared exactly and the completion is counted.
  StepFrames(6, 0.1);
  EXPECT_EQ(T().LocalPosition().x, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, StartValueIsReadOnTheFirstStep) {
  auto t = Tweens::MoveLocal(T(), {10, 0, 0}, 1.0f);
  t->SetEase(Ease::Linear);
  T().SetLocalPosition({4, 0, 0});  // moved after the tween was made, before it ran
  StepFrames(5, 0.1);
  // Half of the way from 4 to 10 is 7. A start value captured when the tween was made would have
  // given 5.
  EXPECT_NEAR(T().LocalPosition().x, 7.0f, 1e-4f);
}

TEST_F(TweenTest, WorldMoveScaleAndRotate) {
  SceneObject* parent = CreateObject("p");
  // The parent stands at x = 100, so for the world position to reach x = 0 the tween has to work
  // through the parent and leave the local x at -100.
  parent->GetTransform().SetPosition({100, 0, 0});
  obj->GetTransform().SetParent(&parent->GetTransform(), false);
  Tweens::Move(T(), {0, 50, 0}, 0.5f);
  Tweens::Scale(T(), 2.0f, 0.5f);
  Tweens::RotateLocal(T(), {0, 0, 350}, 0.5f)->SetEase(Ease::Linear);
  // Three frames make 0.375 s, three quarters of the 0.5 s, and three quarters of -10 degrees is
  // -7.5. DeltaAngle is needed because the same angle can also read as 352.5.
  StepFrames(3, 0.125);
  // Halfway through the rotation the short way round: 0 -> -10 degrees, so -3.75 at 0.375 s.
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, T().LocalEulerAngles().z), -7.5f, 1e-2f);
  StepFrames(2, 0.125);
  EXPECT_NEAR(T().Position().y, 50.0f, 1e-3f);
  EXPECT_NEAR(T().Position().x, 0.0f, 1e-3f);
  EXPECT_EQ(T().LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_NEAR(T().LocalEulerAngles().z, 350.0f, 1e-2f);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
  auto t = Tweens::Scale(T(), 3.0f, 1.0f);
  // The duration is that of one loop, so the two last 2 s: 1 to 3, then back. At 1.5 s the scale
  // is half way back, at 2, and it finishes on its start value instead of its target.
  t->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  StepFrames(10, 0.1);
  EXPECT_NEAR(T().LocalScale().x, 3.0f, 1e-4f);
  StepFrames(5, 0.1);
  EXPECT_NEAR(T().LocalScale().x, 2.0f, 1e-4f);
  StepFrames(6, 0.1);
  EXPECT_EQ(T().LocalScale().x, 1.0f);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, RestartLoopsJumpBackAndInfiniteNeverEnds) {
  int steps = 0;
  auto t = Tweens::MoveLocal(T(), {1, 0, 0}, 0.5f);
  t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).OnStepComplete([&] { ++steps; });
  StepFrames(7, 0.1);  // 0.7 s: second loop, 0.2 in
  EXPECT_NEAR(T().LocalPosition().x, 0.4f, 1e-4f);
  StepFrames(100, 0.1);
  EXPECT_TRUE(t->IsActive());
  // 107 frames make 10.7 s, which holds 21 full loops of 0.5 s; the 22nd is still running.
  EXPECT_EQ(steps, 21);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
  auto a = Tweens::MoveLocal(T(), {10, 0, 0}, 1.0f);
  auto b = Tweens::Scale(T(), 5.0f, 1.0f);
  a->SetEase(Ease::Linear);
  b->SetEase(Ease::Linear);
  StepFrames(5, 0.1);
  EXPECT_TRUE(Tweens::IsTweening(&T()));
  int completed = 0;
  b->OnComplete([&] { ++completed; });
  // Kill one where it stands: the position stays half way.
  a->Kill();
  EXPECT_NEAR(T().LocalPosition().x, 5.0f, 1e-4f);
  // The move was already killed, so the scale is the one tween left to count. Completing it jumps
  // to the end value and runs its callback.
  EXPECT_EQ(Tweens::Kill(&T(), true), 1);
  EXPECT_EQ(T().LocalScale().x, 5.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tweens::IsTweening(&T()));
  StepFrames(10, 0.1);
  EXPECT_NEAR(T().LocalPosition().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, KillOfAnEndlessYoyoStopsWhereItStands) {
  auto t = Tweens::Scale(T(), 1.1f, 0.5f);
  t->SetLoops(-1, LoopType::Yoyo);
  StepFrames(3, 0.1);
  // The easing is left at its default, so the exact size is not assumed; it has only to be above
  // the start and stay unchanged after the kill.
  const float held = T().LocalScale().x;
  EXPECT_GT(held, 1.0f);
  Tweens::Kill(&T());
  StepFrames(3, 0.1);
  EXPECT_EQ(T().LocalScale().x, held);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  // The time scale is global, so it is put back at the end of the test to keep later ones from
  // running with stopped time.
  Time::SetTimeScale(0.0f);
  SceneObject* other = CreateObject("other");
  Tweens::MoveLocal(T(), {1, 0, 0}, 1.0f)->SetEase(Ease::Linear).SetUpdate(true);
  Tweens::MoveLocal(other->GetTransform(), {1, 0, 0}, 1.0f)->SetEase(Ease::Linear);
  StepFrames(5, 0.1);
  EXPECT_NEAR(T().LocalPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(other->GetTransform().LocalPosition().x, 0.0f);
  Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, DelayHoldsTheStart) {
  Tweens::MoveLocal(T(), {1, 0, 0}, 1.0f)->SetEase(Ease::Linear).SetDelay(0.5f);
  // 0.4 s is still inside the delay. After 1.0 s in all, 0.5 s of the move itself has run, which
  // is half way.
  StepFrames(4, 0.1);
  EXPECT_EQ(T().LocalPosition().x, 0.0f);
  StepFrames(6, 0.1);
  EXPECT_NEAR(T().LocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsSilently) {
  int completes = 0;
  auto t = Tweens::MoveLocal(T(), {1, 0, 0}, 1.0f);
  t->OnComplete([&] { ++completes; });
  // Lets the tween start before its object goes, so the case covered is a target lost in mid-run.
  // The tween then ends without its completion callback and leaves the manager.
  StepFrame(0.1);
  Destroy(obj);
  StepFrames(20, 0.1);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(TweenManager::Get().PlayingCount(), 0);
}

TEST_F(TweenTest, ValueTweenAndBackEaseOvershoot) {
  float seen = 0.0f;
  // Starts above the dip so that the first lower value replaces it. The bound of -5 is looser than
  // the true minimum because the curve is sampled at frame times alone.
  float lowest = 1.0f;
  Tweens::Value(0.0f, 100.0f, 1.0f, [&](float v) {
    seen = v;
    lowest = std::min(lowest, v);
  })->SetEase(Ease::InBack);
  StepFrames(20, 0.05);
  EXPECT_EQ(seen, 100.0f);
  EXPECT_LT(lowest, -5.0f);  // about -10 at the dip
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
  bool done = false;
  Tweens::MoveLocal(T(), {3, 0, 0}, 0.0f)->OnComplete([&] { done = true; });
  // Neither the tween nor the frame has any length, so progress worked out as elapsed over
  // duration would be 0 / 0. The tween has to end on this step all the same.
  StepFrame(0.0);
  EXPECT_TRUE(done);
  EXPECT_EQ(T().LocalPosition().x, 3.0f);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsTheCurrentLoop) {
  auto t = Tweens::MoveLocal(T(), {2, 0, 0}, 1.0f);
  t->SetLoops(-1, LoopType::Restart);
  StepFrames(3, 0.1);
  // With endless loops there is no last one to jump to, so completing takes the end value of the
  // loop in progress and stops there.
  t->Complete();
  EXPECT_EQ(T().LocalPosition().x, 2.0f);
  EXPECT_FALSE(t->IsActive());
}

}  // namespace
}  // namespace jw
