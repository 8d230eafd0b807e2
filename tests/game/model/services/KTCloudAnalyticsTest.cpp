/*
 * Exercises the analytics log behind KTCloudManager::Analytics(). On the fixture's local backend
 * an event becomes one JSON line in analytics.jsonl inside the temporary folder, and the tests
 * parse that file back to check it. Further tests take the folder away, block the file, or swap in
 * the scripted backend, which keeps events in memory. A test that replaces the clock or the log
 * sink puts it back before its first fatal assertion.
 */
#include "game/model/services/KTCloudAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/SaveData.h"
#include "tests/support/game/ScriptedServices.h"
#include "tests/game/model/services/ServicesFixture.h"

namespace {

class KTCloudAnalyticsTest : public jw::test::ServicesFixture {
 protected:
  // Reads the file afresh on each call. A missing file gives an empty vector, and a line that is
  // not valid JSON makes parse throw, which fails the test.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder.File("analytics.jsonl"));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(KTCloudAnalyticsTest, EveryEventIsOneJsonLineWithNameParametersAndTime) {
  jw::DateTime::OverrideClock([] { return jw::DateTime::FromParts(2024, 3, 5, 7, 8, 9, 123).Ticks(); });
  KTCloudAnalytics& analytics = KTCloudManager::Analytics();
  analytics.LogEvent("RewardedVideo", {{"value", "LevelEndVideoCoins"}, {"count", int64_t{3}}});
  analytics.LogPageView("MenuMain");
  analytics.LogSpendCurrency("Coins", 60);
  analytics.LogEarnCurrency("Gems", 5);
  analytics.LogPaidAdImpression("PartnerAds", "unit-1", "USD", 0.015, 15000, 1);
  // Restored before the ASSERT below, because a failed ASSERT leaves the test body at once and
  // would skip the reset.
  jw::DateTime::OverrideClock(nullptr);

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"name":"RewardedVideo","time":"2024-03-05T07:08:09.123Z",
      "parameters":{"value":"LevelEndVideoCoins","count":3}})"));
  EXPECT_EQ(lines[1]["name"], "page_view");
  EXPECT_EQ(lines[1]["parameters"]["page_name"], "MenuMain");
  EXPECT_EQ(lines[2]["name"], "spend_virtual_currency");
  EXPECT_EQ(lines[2]["parameters"], nlohmann::json::parse(R"({"virtual_currency_name":"Coins","value":60})"));
  EXPECT_EQ(lines[3]["name"], "earn_virtual_currency");
  EXPECT_EQ(lines[4]["name"], "paid_ad_impression");
  // Micros are millionths of the currency unit: 0.015 USD times 1,000,000 is 15000.
  EXPECT_EQ(lines[4]["parameters"], nlohmann::json::parse(R"({"valuemicros":15000,"value":0.015,"currency":"USD",
      "precision":1,"adunitid":"unit-1","network":"PartnerAds"})"));
}

TEST_F(KTCloudAnalyticsTest, ParametersAreEscaped) {
  // The line break has to be written as an escape. A raw one would split the record in two, and
  // Lines() would fail to parse the halves.
  KTCloudManager::Analytics().LogEvent("CharacterUnlocked", {{"text", "a \"b\"\n"}});
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["parameters"]["text"], "a \"b\"\n");
}

TEST_F(KTCloudAnalyticsTest, WithoutADataFolderNothingIsWrittenAndNothingFails) {
  jw::PreferenceStore::Current().Close();
  KTCloudManager::Analytics().LogPageView("MenuMain");
  EXPECT_FALSE(std::filesystem::exists(folder.File("analytics.jsonl")));
}

// An analytics file that cannot be written costs events, never the player's coins, and is
// reported once.
TEST_F(KTCloudAnalyticsTest, AnUnwritableFileIsOneErrorLineAndTheSaveGoesOn) {
  // Opening a path for append fails when a directory has that name.
  std::filesystem::create_directory(folder.File("analytics.jsonl"));  // a folder in its place
  std::vector<std::string> errors;
  jw::Log::SetSink([&errors](jw::LogLevel level, std::string_view line) {
    if (level == jw::LogLevel::Error) errors.emplace_back(line);
  });
  // Five saves in a row with one error line expected, so a failure that repeats must not be logged
  // again.
  for (int coins = 161; coins <= 165; ++coins) SaveData::SetCoins(coins);
  // The sink holds a reference to the local errors vector, so it must go before the vector does.
  jw::Log::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Analytics: cannot append"), std::string::npos) << errors[0];
  // A second store on the same folder shows what reached the disk, not what the current store
  // holds in memory.
  jw::PreferenceStore reread;
  reread.Open(folder.Path());
  EXPECT_EQ(reread.GetInt("Coins"), 165);
  // Once the file can be written again, events arrive again.
  std::filesystem::remove(folder.File("analytics.jsonl"));
  KTCloudManager::Analytics().LogPageView("MenuMain");
  // One line, not more: events lost while the directory was in the way are not replayed later.
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(KTCloudAnalyticsTest, ScriptedBackendKeepsEveryEvent) {
  ScriptedServices services;
  KTCloudManager::Analytics().LogEvent("A");
  // The join makes sure B is recorded after A and before the events are read.
  std::thread([] { KTCloudManager::Analytics().LogEvent("B", {{"n", 2}}); }).join();
  const auto events = services.AnalyticsEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "A");
  EXPECT_EQ(events[1].parameters, (std::vector<KTAnalyticsParameter>{{"n", int64_t{2}}}));
  EXPECT_FALSE(std::filesystem::exists(folder.File("analytics.jsonl")));
}

}  // namespace
