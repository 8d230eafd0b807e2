#include "engine/core/Coroutine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class Owner : public Component {};

// Runs `action` once, in its Update or (`late`) its LateUpdate: the frame's logic before the
// sequences, or between them and the end-of-frame ones.
class Trigger : public Component {
 public:
  std::function<void()> action;
  bool late = false;

 protected:
  void Update() override {
    if (!late) Fire();
  }
  void LateUpdate() override {
    if (late) Fire();
  }

 private:
  void Fire() {
    if (action) std::exchange(action, nullptr)();
  }
};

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

// Marked for destruction in the very frame its wait ends (freed only at that frame's end): the
// sequence must not run on into an owner that is going, whichever of owner, object or parent
// was destroyed and whichever wait it was in.
TEST_F(CoroutineTest, NeverResumesOnceItsOwnerIsMarkedForDestruction) {
  enum class Target { Component, Object, Parent };
  struct Case {
    const char* name;
    Target target;
    bool endOfFrame;  // waiting for the end of the frame, destroyed in a late update
  };
  const Case cases[] = {
      {"component, seconds", Target::Component, false}, {"object, seconds", Target::Object, false},
      {"parent, seconds", Target::Parent, false},       {"component, end of frame", Target::Component, true},
      {"parent, end of frame", Target::Parent, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* trigger = CreateObject("trigger")->AddComponent<Trigger>();
    trigger->late = c.endOfFrame;
    SceneObject* parent = CreateObject("parent");
    Owner* owner = CreateObject("owner", &parent->GetTransform())->AddComponent<Owner>();
    bool resumed = false;
    owner->StartCoroutine([](bool& r, bool endOfFrame) -> Coroutine {
      co_await WaitForSeconds{0.1f};
      if (endOfFrame) co_await EndOfFrame{};
      r = true;
    }(resumed, c.endOfFrame));
    StepFrame(0.05);
    trigger->action = [&] {
      if (c.target == Target::Component) Destroy(owner);
      if (c.target == Target::Object) Destroy(owner->GetSceneObject());
      if (c.target == Target::Parent) Destroy(parent);
    };
    StepFrame(0.05);  // the wait ends in this frame, after the trigger fired
    EXPECT_FALSE(resumed);
    EXPECT_EQ(engine.RunningCoroutineCount(), 0u);
    Destroy(trigger->GetSceneObject());
    Destroy(parent);
    StepFrame(0.05);
  }
}

TEST_F(CoroutineTest, AnOwnerUnderAnObjectMarkedForDestructionStartsNothing) {
  SceneObject* parent = CreateObject("parent");
  Owner* owner = CreateObject("owner", &parent->GetTransform())->AddComponent<Owner>();
  Destroy(parent);
  bool ran = false;
  owner->StartCoroutine([](bool& r) -> Coroutine {
    r = true;
    co_return;
  }(ran));
  EXPECT_FALSE(ran);
  EXPECT_EQ(engine.RunningCoroutineCount(), 0u);
}

}  // namespace
}  // namespace jw
