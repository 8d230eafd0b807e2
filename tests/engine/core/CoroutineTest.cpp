/*
 * Runs coroutines on a component of a fixture-made object and steps frames by hand, checking in
 * which frame they resume and when they are dropped. The coroutine bodies report through
 * references to the test's locals or fixture fields. Starting one runs it at once up to its first
 * wait; later progress comes from StepFrame.
 */
#include "engine/core/Coroutine.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class Owner : public Component {};

const WaitForSeconds kOnePointFive{1.5f};

class CoroutineTest : public test::EngineFixture {
 protected:
  Owner* MakeOwner() { return CreateObject("owner")->AddComponent<Owner>(); }
  std::vector<long long> marks;
};

TEST_F(CoroutineTest, WaitOfOnePointFiveSecondsAtFiftyMillisecondFramesResumesInFrameThirty) {
  Owner* owner = MakeOwner();
  StepFrame(0.05);  // frame 1
  const long long startFrame = Time::FrameCount();
  // The lambda captures nothing and takes its data as parameters: the closure is a temporary that
  // dies with this statement, while parameters are kept in the coroutine's own frame.
  owner->StartCoroutine([](std::vector<long long>& m) -> Coroutine {
    m.push_back(Time::FrameCount());
    co_await kOnePointFive;  // a shared wait, as the game uses them
    m.push_back(Time::FrameCount());
  }(marks));
  ASSERT_EQ(marks.size(), 1u);  // ran at once up to its first wait
  // 1.5 s at 0.05 s a frame is 30 frames. After 29 of them 1.45 s have passed, so the second mark
  // must still be missing.
  StepFrames(29, 0.05);
  EXPECT_EQ(marks.size(), 1u);
  StepFrame(0.05);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1] - startFrame, 30);
  EXPECT_EQ(engine.RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, StopsWhenTheOwnerIsDestroyedMidWait) {
  Owner* owner = MakeOwner();
  bool resumed = false;
  owner->StartCoroutine([](bool& r) -> Coroutine {
    co_await WaitForSeconds{1.5f};
    r = true;
  }(resumed));
  StepFrames(10, 0.05);
  Destroy(owner->GetSceneObject());
  // 10 + 40 frames make 2.5 s, well past the 1.5 s wait, so a surviving coroutine would have set
  // the flag.
  StepFrames(40, 0.05);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(engine.RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, StopsWhenTheOwnersObjectBecomesInactive) {
  Owner* owner = MakeOwner();
  int ticks = 0;
  owner->StartCoroutine([](int& t) -> Coroutine {
    for (;;) {
      ++t;
      co_await NextFrame{};
    }
  }(ticks));
  StepFrames(3);
  // One tick from the start itself and one from each of the three frames.
  EXPECT_EQ(ticks, 4);
  owner->GetSceneObject()->SetActive(false);
  StepFrames(3);
  EXPECT_EQ(ticks, 4);
  owner->GetSceneObject()->SetActive(true);  // not restarted
  StepFrames(3);
  EXPECT_EQ(ticks, 4);
}

TEST_F(CoroutineTest, EachWaitKindResumesAtItsPlace) {
  Owner* owner = MakeOwner();
  std::vector<std::string> log;
  bool flag = false;
  owner->StartCoroutine([](std::vector<std::string>& l, bool& f) -> Coroutine {
    co_await NextFrame{};
    l.push_back("next:" + std::to_string(Time::FrameCount()));
    co_await EndOfFrame{};
    l.push_back("eof:" + std::to_string(Time::FrameCount()));
    // The end-of-frame wait began and ended within frame 1. This one fails in frame 2, where the
    // flag is still false, and passes in frame 3.
    co_await WaitUntil{[&f] { return f; }};
    l.push_back("until:" + std::to_string(Time::FrameCount()));
    co_await WaitForSecondsRealtime{0.1f};
    l.push_back("real:" + std::to_string(Time::FrameCount()));
  }(log, flag));
  StepFrame(0.05);  // frame 1
  EXPECT_EQ(log, (std::vector<std::string>{"next:1", "eof:1"}));
  StepFrame(0.05);
  flag = true;
  StepFrame(0.05);  // frame 3
  EXPECT_EQ(log.back(), "until:3");
  Time::SetTimeScale(0.0f);  // real time still passes
  // 0.1 s of real time takes frames 4 and 5, although scaled time stands still.
  StepFrames(2, 0.05);
  EXPECT_EQ(log.back(), "real:5");
}

TEST_F(CoroutineTest, NestedSequenceRunsToItsEndBeforeTheParentGoesOn) {
  Owner* owner = MakeOwner();
  std::vector<std::string> log;
  auto child = [](std::vector<std::string>& l) -> Coroutine {
    l.push_back("child-start");
    co_await NextFrame{};
    l.push_back("child-end");
  };
  owner->StartCoroutine([](std::vector<std::string>& l, auto c) -> Coroutine {
    l.push_back("parent-start");
    co_await c(l);
    l.push_back("parent-end");
  }(log, child));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  // One frame is enough for both: the child ends and the parent goes on in the same frame.
  StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(CoroutineTest, ASequenceMayDeactivateItsOwnObject) {
  Owner* owner = MakeOwner();
  bool after = false;
  owner->StartCoroutine([](Owner* o, bool& a) -> Coroutine {
    co_await NextFrame{};
    o->GetSceneObject()->SetActive(false);
    a = true;  // the frame is freed only once it suspends
    co_await NextFrame{};
    // Not reached: the sequence is dropped at the wait above, so the flag stays true.
    a = false;
  }(owner, after));
  StepFrames(3);
  EXPECT_TRUE(after);
  EXPECT_EQ(engine.RunningCoroutineCount(), 0u);
}

}  // namespace
}  // namespace jw
