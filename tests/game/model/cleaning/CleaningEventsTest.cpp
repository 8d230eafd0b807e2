// The cleaning code with no menu in the scene: it announces what happened and carries on.
#include "game/model/cleaning/CleaningEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

using namespace cleaningtest;

namespace {

// Listens to the cleaning events and keeps what it hears. Events without a value share one log, so
// their order relative to each other can be checked; the two that carry a value have a list each.
class CleaningEventsTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    CleaningEvents& events = CleaningEvents::Current();
    ids.push_back({&events.partCompleted, events.partCompleted.Subscribe([this] { log.push_back("part"); })});
    ids.push_back({&events.allPartsCleaned, events.allPartsCleaned.Subscribe([this] { log.push_back("all"); })});
    ids.push_back({&events.levelWon, events.levelWon.Subscribe([this] { log.push_back("won"); })});
    autoId = events.autoCompleteAvailable.Subscribe([this](bool on) { autoComplete.push_back(on); });
    totalId = events.totalProgress.Subscribe([this](float v) { totals.push_back(v); });
  }
  void TearDown() override {
    // The listeners capture this fixture, so they are taken off before it goes. Each id is used on
    // the event that issued it, hence the pairs.
    for (auto& [event, id] : ids) event->Unsubscribe(id);
    CleaningEvents::Current().autoCompleteAvailable.Unsubscribe(autoId);
    CleaningEvents::Current().totalProgress.Unsubscribe(totalId);
  }

  std::vector<std::pair<jw::Event<>*, jw::ListenerId>> ids;
  jw::ListenerId autoId = 0, totalId = 0;
  std::vector<std::string> log;
  std::vector<bool> autoComplete;
  std::vector<float> totals;
};

TEST_F(CleaningEventsTest, PartsAndTheObjectAnnounceProgressCompletionAndTheWinWithoutAHud) {
  LevelItem* level = BuildLevel({PartSetup{"A", Mask(4, 4, 1.0f)}, PartSetup{"B", Mask(4, 4, 1.0f)}});
  level->Initialize(nullptr);
  LevelItemPart* a = level->levelItemParts[0].Get();
  // Both masks hold 16 pixels of full dirt, so cleaning all of A leaves 16 of 32: a total progress
  // of 0.5.
  a->DecreaseDirtAmount(a->CleanFootprint(0, 0, 4, 4));
  ASSERT_FALSE(autoComplete.empty());
  EXPECT_FALSE(autoComplete.back());  // half the object: not yet
  a->CheckAllCleaned();
  EXPECT_EQ(log, (std::vector<std::string>{"part"}));
  ASSERT_FALSE(totals.empty());
  EXPECT_FLOAT_EQ(totals.back(), 0.5f);
  level->CleanAll();
  // A was announced before and is not announced again; the second "part" is B's, and "all" follows
  // it.
  EXPECT_EQ(log, (std::vector<std::string>{"part", "part", "all"}));
  // The win must fall between the 85th and the 95th frame after the last part.
  StepFrames(85);
  EXPECT_EQ(log.size(), 3u);
  StepFrames(10);  // 1.5 s after the last part
  EXPECT_EQ(log, (std::vector<std::string>{"part", "part", "all", "won"}));
}

TEST_F(CleaningEventsTest, ClosingTheLevelDuringTheWaitAnnouncesNoWin) {
  LevelItem* level = BuildLevel({PartSetup{"A", Mask(4, 4, 1.0f)}});
  level->Initialize(nullptr);
  level->CleanAll();
  StepFrames(30);
  level->DestroyLevel();
  // 150 frames in all since the last part, well past the moment the win would have come.
  StepFrames(120);
  EXPECT_EQ(log, (std::vector<std::string>{"part", "all"}));
}

}  // namespace
