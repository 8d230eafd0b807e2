// The loop's choice after each frame (app/FramePacer): what is drawn and how the next frame
// comes, headless and in a window or page, and the pacing each choice asks of the platform.
#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using jw::FramePace;

// The picture the scripted frames show: the pacer reads it as the fingerprint.
struct Picture {
  uint64_t now = 1;
  int asked = 0;
};

FramePacer OnChange(Picture& picture) {
  return FramePacer(true, [&picture] {
    ++picture.asked;
    return picture.now;
  });
}

FramePacer::Frame At(double time) {
  FramePacer::Frame f;
  f.time = time;
  return f;
}

TEST(FramePacerTest, HeadlessDrawsEveryFrameAtOnePaceWithoutLookingAtThePicture) {
  Picture picture;
  FramePacer pacer(false, [&picture] {
    ++picture.asked;
    return picture.now;
  });
  for (int i = 0; i < 3; ++i) {
    const jw::FramePlan plan = pacer.Decide(At(i));
    EXPECT_TRUE(plan.draw);
    EXPECT_EQ(plan.pace, FramePace::Display);
  }
  EXPECT_EQ(picture.asked, 0);
}

TEST(FramePacerTest, AMenuWhereNothingChangesDrawsOnceThenIdles) {
  Picture picture;
  FramePacer pacer = OnChange(picture);
  FramePacer::Frame first = At(0.0);
  first.needed = true;
  jw::FramePlan plan = pacer.Decide(first);
  EXPECT_TRUE(plan.draw);
  EXPECT_EQ(plan.pace, FramePace::Animation);  // a drawn frame looks again soon
  for (int i = 1; i < 4; ++i) {
    plan = pacer.Decide(At(i * 0.25));
    EXPECT_FALSE(plan.draw) << "frame " << i;
    EXPECT_EQ(plan.pace, FramePace::Idle) << "frame " << i;
  }
  // A text that changes by the clock, seen at a heartbeat: drawn, then idle again.
  picture.now = 2;
  plan = pacer.Decide(At(1.0));
  EXPECT_TRUE(plan.draw);
  EXPECT_EQ(plan.pace, FramePace::Animation);
  plan = pacer.Decide(At(1.02));
  EXPECT_FALSE(plan.draw);
  EXPECT_EQ(plan.pace, FramePace::Idle);
}

// One frame after a drawn, idle menu; each row changes one thing about it.
TEST(FramePacerTest, WhatDrawsAFrameAndHowTheNextComes) {
  struct Case {
    std::string what;
    void (*change)(FramePacer::Frame&, Picture&);
    bool draw;
    FramePace pace;
  };
  const std::vector<Case> cases = {
      {"nothing", [](FramePacer::Frame&, Picture&) {}, false, FramePace::Idle},
      {"the device's input", [](FramePacer::Frame& f, Picture&) { f.input = true; }, true, FramePace::Animation},
      {"a screenshot or a scripted tap", [](FramePacer::Frame& f, Picture&) { f.needed = true; }, true, FramePace::Animation},
      {"a tween moving what shows", [](FramePacer::Frame& f, Picture& p) { f.animating = true; p.now = 7; }, true, FramePace::Animation},
      {"a tween moving something hidden", [](FramePacer::Frame& f, Picture&) { f.animating = true; }, false, FramePace::Animation},
      {"an object that said it moved", [](FramePacer::Frame& f, Picture&) { f.animating = f.marked = true; }, true, FramePace::Animation},
      {"the picture changed by itself", [](FramePacer::Frame&, Picture& p) { p.now = 9; }, true, FramePace::Animation},
      {"a level", [](FramePacer::Frame& f, Picture&) { f.level = true; }, true, FramePace::Display},
      {"a scene loading, just drawn", [](FramePacer::Frame& f, Picture& p) { f.loading = true; p.now = 5; }, false, FramePace::Busy},
  };
  for (const Case& c : cases) {
    Picture picture;
    FramePacer pacer = OnChange(picture);
    FramePacer::Frame first = At(0.0);
    first.needed = true;
    pacer.Decide(first);
    FramePacer::Frame next = At(0.01);
    c.change(next, picture);
    const jw::FramePlan plan = pacer.Decide(next);
    EXPECT_EQ(plan.draw, c.draw) << c.what;
    EXPECT_EQ(plan.pace, c.pace) << c.what;
  }
}

TEST(FramePacerTest, MotionThatChangesNothingOnScreenStopsKeepingTheMenusPace) {
  Picture picture;
  FramePacer pacer = OnChange(picture);
  FramePacer::Frame first = At(0.0);
  first.needed = true;
  pacer.Decide(first);
  // A tween looping on a hidden panel: stepped at the menu's pace for a while, never drawn.
  FramePacer::Frame f = At(0.0);
  f.animating = true;
  for (double t = 1.0 / 60; t < FramePacer::kUnseenMotion - 0.01; t += 1.0 / 60) {
    f.time = t;
    const jw::FramePlan plan = pacer.Decide(f);
    EXPECT_FALSE(plan.draw);
    EXPECT_EQ(plan.pace, FramePace::Animation) << t;
  }
  f.time = FramePacer::kUnseenMotion + 0.01;
  EXPECT_EQ(pacer.Decide(f).pace, FramePace::Idle);
  // It comes into view: drawn, and the menu's pace again.
  picture.now = 3;
  f.time += jw::kIdleHeartbeatSeconds;
  const jw::FramePlan plan = pacer.Decide(f);
  EXPECT_TRUE(plan.draw);
  EXPECT_EQ(plan.pace, FramePace::Animation);
}

TEST(FramePacerTest, ALevelDrawsEveryFrameAtTheDisplaysRate) {
  Picture picture;
  FramePacer pacer = OnChange(picture);
  for (int i = 0; i < 5; ++i) {
    FramePacer::Frame f = At(i / 60.0);
    f.level = true;
    const jw::FramePlan plan = pacer.Decide(f);
    EXPECT_TRUE(plan.draw);
    EXPECT_EQ(plan.pace, FramePace::Display);
  }
  EXPECT_EQ(picture.asked, 0);  // a level's picture is not compared
  // Back in the menus the first frame is drawn: what is on screen is the level's.
  const jw::FramePlan plan = pacer.Decide(At(0.1));
  EXPECT_TRUE(plan.draw);
}

TEST(FramePacerTest, ALoadingScenesStepsGoBackToBackAndItsPictureRedrawsAtMostEveryTenthOfASecond) {
  Picture picture;
  FramePacer pacer = OnChange(picture);
  FramePacer::Frame f = At(0.0);
  f.needed = true;
  f.loading = true;
  EXPECT_TRUE(pacer.Decide(f).draw);  // the preloader's first frame
  int drawn = 0;
  for (int i = 1; i <= 100; ++i) {  // 100 steps of 2 ms, a spinner turning all the while
    FramePacer::Frame step = At(i * 0.002);
    step.loading = step.animating = true;
    picture.now = 100 + i;
    const jw::FramePlan plan = pacer.Decide(step);
    EXPECT_EQ(plan.pace, FramePace::Busy);
    drawn += plan.draw ? 1 : 0;
  }
  EXPECT_EQ(drawn, 2);  // at 0.1 s and 0.2 s
}

TEST(FramePacerTest, EachPaceAsksTheWaitItNames) {
  EXPECT_DOUBLE_EQ(jw::FrameInterval(FramePace::Display, 120), 1.0 / 120);
  EXPECT_DOUBLE_EQ(jw::FrameInterval(FramePace::Display, 0), 0.0);
  // A menu's animation never above 60 a second, and not above a lower target.
  EXPECT_DOUBLE_EQ(jw::FrameInterval(FramePace::Animation, 120), 1.0 / 60);
  EXPECT_DOUBLE_EQ(jw::FrameInterval(FramePace::Animation, 0), 1.0 / 60);
  EXPECT_DOUBLE_EQ(jw::FrameInterval(FramePace::Animation, 30), 1.0 / 30);
  EXPECT_DOUBLE_EQ(jw::FrameInterval(FramePace::Idle, 60), jw::kIdleHeartbeatSeconds);
  EXPECT_DOUBLE_EQ(jw::FrameInterval(FramePace::Busy, 60), 0.0);
}

}  // namespace
