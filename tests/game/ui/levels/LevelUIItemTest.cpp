// A level row's record: a finished job's stars and best time, shown only once the level is
// finished and while it is unlocked, read from the saved best times when the row is filled.
#include "game/ui/levels/LevelUIItem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RichText.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using namespace jw;

TEST(LevelUIItemRecordText, StarsThenMinutesAndSeconds) {
  struct Case {
    int stars;
    float seconds;
    const char* shown;  // without the colour tags
  };
  const Case cases[] = {
      {3, 59.9f, "\u2605\u2605\u2605 0:59"},        {2, 61.0f, "\u2605\u2605\u2606 1:01"},
      {1, 600.0f, "\u2605\u2606\u2606 10:00"},       {1, 3725.4f, "\u2605\u2606\u2606 1:02:05"},
      {0, 0.0f, "\u2606\u2606\u2606 0:00"},          {5, 12.0f, "\u2605\u2605\u2605 0:12"},
      {-1, -3.0f, "\u2606\u2606\u2606 0:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripRichText(LevelUIItem::RecordText(c.stars, c.seconds)), c.shown) << c.seconds;
  // The earned stars are gold, the rest grey.
  const std::string two = LevelUIItem::RecordText(2, 61.0f);
  EXPECT_EQ(two.find("<color=#FFD24A>\u2605\u2605</color>"), 0u) << two;
}

TEST(LevelDataStars, ParTimeSetsTheStars) {
  LevelData level;
  level.parTime = 100.0f;
  struct Case {
    float seconds;
    int stars;
  };
  for (const Case c : {Case{0.0f, 0}, Case{-1.0f, 0}, Case{50.0f, 3}, Case{100.0f, 3}, Case{100.5f, 2}, Case{200.0f, 2},
                       Case{201.0f, 1}, Case{1e6f, 1}}) {
    EXPECT_EQ(level.StarsFor(c.seconds), c.stars) << c.seconds;
  }
}

class LevelUIItemTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SceneObject* row = CreateObject("LevelRow", &canvas->GetTransform());
    item = row->AddComponent<LevelUIItem>();
    item->levelNameText = test::MakeElement("Name", row->GetTransform(), {0, 0}, {170, 60})->AddComponent<Text>();
    record = test::MakeElement("Record", row->GetTransform(), {0, -100}, {170, 56})->AddComponent<Text>();
    record->GetSceneObject()->SetActive(false);
    item->recordText = record;
    level.levelName = "Hot Tub";
    level.parTime = 200.0f;
  }
  bool Shown() const { return record->GetSceneObject()->ActiveSelf(); }

  LevelUIItem* item = nullptr;
  Text* record = nullptr;
  LevelData level;
};

TEST_F(LevelUIItemTest, AFinishedUnlockedLevelShowsItsRecord) {
  SaveData::UnlockLevel(1);
  item->Initialize(&level, 1);
  EXPECT_FALSE(Shown());  // not finished yet
  SaveData::RecordLevelTime(1, 350.0f);
  item->Initialize(&level, 1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(StripRichText(record->GetText()), "\u2605\u2605\u2606 5:50");
  SaveData::RecordLevelTime(1, 190.2f);  // faster: three stars
  item->Initialize(&level, 1);
  EXPECT_EQ(StripRichText(record->GetText()), "\u2605\u2605\u2605 3:10");
  // Another row's level has no record of its own.
  item->Initialize(&level, 0);
  EXPECT_FALSE(Shown());
}

TEST_F(LevelUIItemTest, ALockedRowShowsItsUnlockButtonInsteadOfARecord) {
  SaveData::RecordLevelTime(4, 100.0f);  // a time from an old save, the level locked again
  item->Initialize(&level, 4);
  EXPECT_TRUE(SaveData::IsLevelLocked(4));
  EXPECT_FALSE(Shown());
  SaveData::UnlockLevel(4);
  item->Initialize(&level, 4);
  EXPECT_TRUE(Shown());
}

}  // namespace
