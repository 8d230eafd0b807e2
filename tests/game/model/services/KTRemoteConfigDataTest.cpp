/*
 * Follows remote configuration from a JSON file in the data folder to the typed accessors. Create
 * starts a background read, WaitForFetch waits for that read to end, and the next StepFrame
 * activates the values on the main thread. Until then, and after a file that cannot be used, the
 * accessors serve the defaults. The integer array is parsed from a comma-separated string and
 * cached, so several tests check that an activation replaces the cached copy.
 */
#include "game/model/services/KTRemoteConfigData.h"

#include <fstream>

#include "tests/game/model/services/ServicesFixture.h"

namespace {

class KTRemoteConfigDataTest : public jw::test::ServicesFixture {
 protected:
  // Replaces the whole file. The temporary stream is destroyed at the end of the statement, so the
  // text is flushed and the file closed before a fetch can read it.
  void Publish(const std::string& json) {
    std::ofstream(folder.File(KTRemoteConfig::kFileName)) << json;
  }
  // Create, let the background read finish and the activation reach the main thread.
  void CreateAndFetch() {
    KTCloudManager::Create(KTRemoteConfigData::Instance());
    KTCloudManager::RemoteConfig().WaitForFetch();
    StepFrame();
  }
};

TEST_F(KTRemoteConfigDataTest, KeysAndDefaults) {
  KTRemoteConfigData* data = KTRemoteConfigData::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetSceneObject()->Name(), "KTRemoteConfigData");
  EXPECT_EQ(KTRemoteConfigData::Instance(), data);
  // The positions matter as well as the names: GetValue takes such an index, and position 2 is the
  // array's key.
  EXPECT_EQ(data->ConfigKeys().at(0), "example_configKey_1");
  EXPECT_EQ(data->ConfigKeys().at(1), "example_configKey_2");
  EXPECT_EQ(data->ConfigKeys().at(2), "example_configKey_3");
  const KTRemoteConfigDefaults defaults = data->ConfigDefaults();
  ASSERT_EQ(defaults.size(), 3u);
  EXPECT_EQ(defaults[0], (std::pair<std::string, KTRemoteConfigValue>{"example_configKey_1", false}));
  EXPECT_EQ(defaults[1], (std::pair<std::string, KTRemoteConfigValue>{"example_configKey_2", int32_t{1}}));
  EXPECT_EQ(defaults[2], (std::pair<std::string, KTRemoteConfigValue>{"example_configKey_3", std::string("500,800,1600")}));
}

TEST_F(KTRemoteConfigDataTest, ServesDefaultsBeforeAnyFetch) {
  Publish(R"({"example_configKey_3": "10,20"})");
  KTCloudManager::Create(KTRemoteConfigData::Instance());  // fetch not activated yet
  EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue(), (std::vector<int32_t>{500, 800, 1600}));
  EXPECT_FALSE(KTRemoteConfigData::ExampleBoolValue());
  EXPECT_EQ(KTRemoteConfigData::ExampleIntegerValue(), 1);
  // Lets the background read finish before TearDown closes the store and the folder goes away.
  KTCloudManager::RemoteConfig().WaitForFetch();
}

TEST_F(KTRemoteConfigDataTest, AFetchActivatesAndReloads) {
  // 4294967303 is 4294967296 + 7, one full 32-bit range plus 7, so its low 32 bits read as 7
  // below.
  Publish(R"({"example_configKey_1": true, "example_configKey_2": 4294967303, "example_configKey_3": "10,20"})");
  KTCloudManager::Create(KTRemoteConfigData::Instance());
  // This read fills the cache on purpose. The {10, 20} expected after the frame then proves that
  // activation replaced it.
  EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue().size(), 3u);  // cached from the defaults
  KTCloudManager::RemoteConfig().WaitForFetch();
  StepFrame();
  EXPECT_TRUE(KTCloudManager::RemoteConfig().HasActivatedFetch());
  EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue(), (std::vector<int32_t>{10, 20}));
  EXPECT_TRUE(KTRemoteConfigData::ExampleBoolValue());
  EXPECT_EQ(KTRemoteConfigData::ExampleIntegerValue(), 7);  // low 32 bits
}

TEST_F(KTRemoteConfigDataTest, TheArrayStaysCachedUntilReloadData) {
  CreateAndFetch();
  EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue().size(), 3u);
  Publish(R"({"example_configKey_3": "1"})");
  // Fetches again without a new Create. The finished read alone changes nothing; the values switch
  // over in StepFrame.
  KTCloudManager::RemoteConfig().FetchAndActivate();
  KTCloudManager::RemoteConfig().WaitForFetch();
  EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue().size(), 3u);  // not activated yet
  StepFrame();
  EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue(), (std::vector<int32_t>{1}));
}

TEST_F(KTRemoteConfigDataTest, TheArrayFollowsFetchesAfterTheInstanceIsReplaced) {
  Publish(R"({"example_configKey_3": "10,20"})");
  CreateAndFetch();
  EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue(), (std::vector<int32_t>{10, 20}));
  // The object is gone after the next frame, and Instance() then supplies a new one. The fetch
  // that follows must refresh the array even though the instance that was present at Create no
  // longer exists.
  jw::Destroy(KTRemoteConfigData::Instance()->GetSceneObject());
  StepFrame();
  KTRemoteConfigData* replacement = KTRemoteConfigData::Instance();
  ASSERT_NE(replacement, nullptr);
  Publish(R"({"example_configKey_3": "7"})");
  KTCloudManager::RemoteConfig().FetchAndActivate();
  KTCloudManager::RemoteConfig().WaitForFetch();
  StepFrame();
  // Checks the configuration itself first, so that a failure on the next line alone points to a
  // stale cached array.
  EXPECT_EQ(KTCloudManager::RemoteConfig().GetValue(2).StringValue(), "7");
  EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue(), (std::vector<int32_t>{7}));
}

TEST_F(KTRemoteConfigDataTest, ABadPieceIsRaisedAndNothingIsCached) {
  Publish(R"({"example_configKey_3": "10,x,30"})");
  CreateAndFetch();
  EXPECT_THROW(KTRemoteConfigData::ExampleArrayConfigValue(), std::invalid_argument);
  // The second call must throw too. Had the first one cached the pieces before the x, this call
  // would return {10} instead.
  EXPECT_THROW(KTRemoteConfigData::ExampleArrayConfigValue(), std::invalid_argument);
  Publish(R"({"example_configKey_3": "5"})");
  KTCloudManager::RemoteConfig().FetchAndActivate();
  KTCloudManager::RemoteConfig().WaitForFetch();
  StepFrame();
  EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue(), (std::vector<int32_t>{5}));
}

TEST_F(KTRemoteConfigDataTest, ADamagedFileKeepsTheDefaults) {
  // The length is given because the text contains a zero byte, where a plain C string would end.
  const std::string randomBytes("\x9c\x00\xff\x7b\x22\xe2\x28\xa1", 8);
  // Broken syntax, a root that is not an object and a value of the wrong type are treated alike:
  // the file as a whole is refused and nothing in it is activated.
  for (const std::string bad : {std::string("{"), std::string("[1]"), std::string(R"({"example_configKey_3": [1]})"),
                                std::string(R"({"example_configKey_3": "10,20")"), randomBytes, std::string()}) {
    Publish(bad);
    CreateAndFetch();
    EXPECT_FALSE(KTCloudManager::RemoteConfig().HasActivatedFetch()) << bad;
    EXPECT_EQ(KTRemoteConfigData::ExampleArrayConfigValue(), (std::vector<int32_t>{500, 800, 1600})) << bad;
  }
}

TEST(RemoteConfigDataFileTest, Views) {
  // A word such as Yes reads as true, while its number view falls back to 0 instead of throwing.
  const RemoteConfigDataFile yes("Yes", RemoteConfigDataFile::Source::Remote);
  EXPECT_TRUE(yes.BooleanValue());
  EXPECT_EQ(yes.LongValue(), 0);
  const RemoteConfigDataFile number("12.75", RemoteConfigDataFile::Source::Remote);
  EXPECT_FALSE(number.BooleanValue());
  // The fraction is cut off, not rounded: 12.75 gives 12.
  EXPECT_EQ(number.LongValue(), 12);
  EXPECT_DOUBLE_EQ(number.DoubleValue(), 12.75);
  // 1e300 lies far outside the 64-bit range, where a plain cast would be undefined, so the result
  // is 0.
  EXPECT_EQ(RemoteConfigDataFile("1e300", RemoteConfigDataFile::Source::Remote).LongValue(), 0);
  EXPECT_TRUE(RemoteConfigDataFile::FromDefault(true).BooleanValue());
  EXPECT_EQ(RemoteConfigDataFile::FromDefault(int32_t{-3}).LongValue(), -3);
}

}  // namespace
