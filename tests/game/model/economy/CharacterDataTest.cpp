/*
 * Tests how a character record is found by id and what a miss gives back. Each test builds a
 * two-record list with Make, while a log sink collects the error lines. A lookup is judged on both
 * the record returned and the errors logged.
 */
#include "game/model/economy/CharacterData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

class CharacterDataTest : public jw::test::EngineFixture {
 protected:
  std::vector<std::string> logged;
  void SetUp() override {
    jw::Log::SetSink([this](jw::LogLevel level, std::string_view line) {
      if (level == jw::LogLevel::Error) logged.emplace_back(line);
    });
  }
  // The sink holds this fixture's address, so it must be removed first; a later log line would
  // write into a dead vector.
  void TearDown() override { jw::Log::SetSink(nullptr); }

  CharacterData* Make() {
    auto* c = jw::CreateObject("Characters")->AddComponent<CharacterData>();
    CharacterData::Data a;
    a.name = "Rookie";
    a.charId = CharacterIds::Ids::Character1;
    CharacterData::Data b;
    b.name = "Pro";
    b.charId = CharacterIds::Ids::Character2;
    c->dataList = {a, b};
    return c;
  }
};

TEST_F(CharacterDataTest, InstanceIsSetWhenCreated) {
  CharacterData* c = Make();
  EXPECT_EQ(CharacterData::Instance(), c);
}

TEST_F(CharacterDataTest, FindsTheFirstRecordWithTheId) {
  CharacterData* c = Make();
  EXPECT_EQ(c->GetDataForId(CharacterIds::Ids::Character2)->name, "Pro");
  // Id 0 finds Rookie with no error logged, so Character1 must have the value 0.
  EXPECT_EQ(c->GetDataForId(0)->name, "Rookie");
  EXPECT_TRUE(logged.empty());
}

TEST_F(CharacterDataTest, UnknownIdLogsAndFallsBackToTheFirstRecord) {
  CharacterData* c = Make();
  // With Pro gone both ids miss: the message shows a name where the id has one, else the number.
  c->dataList.pop_back();
  EXPECT_EQ(c->GetDataForId(CharacterIds::Ids::Character2)->name, "Rookie");
  EXPECT_EQ(c->GetDataForId(7)->name, "Rookie");
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0], "Could not find monster for Id [Character2]");
  EXPECT_EQ(logged[1], "Could not find monster for Id [7]");
  c->dataList.clear();
  // An empty list has no first record to fall back on.
  EXPECT_EQ(c->GetDataForId(0), nullptr);
}

TEST_F(CharacterDataTest, ARecordStartsFreeAndLocked) {
  const CharacterData::Data d;
  EXPECT_EQ(d.unlockCostType, UnlockMethod::CostType::Free);
  EXPECT_EQ(d.unlockCost, 0);
  EXPECT_FALSE(d._isUnlocked.has_value());
  EXPECT_EQ(CharacterIds::FromName("Character2"), CharacterIds::Ids::Character2);
  EXPECT_STREQ(CharacterIds::Name(CharacterIds::Ids::Character1), "Character1");
}

}  // namespace
