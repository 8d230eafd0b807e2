/*
 * Checks that a look pad turns one finger's path into movement steps in pixels, ignores other
 * fingers while it is held and reports an end on each reset.
 */
#include "game/ui/controls/LookPad.h"

#include <gtest/gtest.h>

#include "tests/game/ui/controls/ControlsFixture.h"

namespace jw {
namespace {

class LookPadTest : public test::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    pad = MakePad("pad", {1400, 540}, {1000, 1080});
    Listen(pad, "pad");
    StepFrame();
  }
  LookPad* pad = nullptr;
};

TEST_F(LookPadTest, EachDragReportsTheMovementSinceTheLastReport) {
  feed.Press(2, {1400, 500});
  feed.Frame();
  feed.Drag(2, {1410, 490});
  feed.Frame();
  // Both drags fall in one frame and are still reported apart, each against the point before it:
  // (1410, 490) to (1410, 520) gives (0, 30), then (1400, 520) gives (-10, 0).
  feed.Drag(2, {1410, 520}).Drag(2, {1400, 520});
  feed.Frame();
  feed.Release(2, {1400, 520});
  feed.Frame();
  const std::vector<std::string> want = {"pad:start", "pad:drag(10.00,-10.00)", "pad:drag(0.00,30.00)",
                                         "pad:drag(-10.00,0.00)", "pad:end"};
  EXPECT_EQ(events, want);
  EXPECT_EQ(pad->dragID, -1);
}

TEST_F(LookPadTest, OtherFingersAreIgnoredWhileHeld) {
  // Both presses arrive in the same frame; the one queued first takes the pad.
  feed.Press(1, {1400, 500}).Press(2, {1500, 500});
  feed.Frame();
  feed.Drag(2, {1600, 500}).Release(2, {1600, 500});
  feed.Frame();
  EXPECT_EQ(events, std::vector<std::string>{"pad:start"});
  EXPECT_EQ(pad->dragID, 1);
}

TEST_F(LookPadTest, ResetEndsAndFrees) {
  feed.Press(1, {1400, 500});
  feed.Frame();
  pad->OnReset();
  EXPECT_EQ(pad->dragID, -1);
  EXPECT_EQ(events.back(), "pad:end");
  pad->OnReset();  // free already: still reports the end
  EXPECT_EQ(events.size(), 3u);
}

}  // namespace
}  // namespace jw
