/*
 * Turns the texts of the remote-configuration service into typed values for the game. Each
 * accessor asks the service through GetValue on every call, so the boolean and the integer are not
 * stored here. Only the integer list is kept parsed, in per-engine state that the static accessors
 * share with ReloadData, which clears a flag so that the next read parses again.
 */
#include "game/model/services/KTRemoteConfigData.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "game/model/GameContext.h"
#include "game/model/save/KTSaveText.h"
#include "game/model/services/KTCloudManager.h"

using namespace jetwash;

namespace {

struct State {
  jw::Handle<KTRemoteConfigData> _instance;
  std::vector<int32_t> _exampleArrayConfigValue;
  std::string _exampleArrayConfigText;  // what _exampleArrayConfigValue was parsed from
  bool loadedExampleArrayConfigValue = false;
};

State& S() { return GameContext::Current().State<State>(); }

}  // namespace

KTRemoteConfigData::KTRemoteConfigData()
    : configKeys{{static_cast<int32_t>(RemoteConfigType::ExampleConfigType1), "example_configKey_1"},
                 {static_cast<int32_t>(RemoteConfigType::ExampleConfigType2), "example_configKey_2"},
                 {static_cast<int32_t>(RemoteConfigType::ExampleConfigType3), "example_configKey_3"}} {}

KTRemoteConfigData* KTRemoteConfigData::Instance() {
  State& s = S();
  if (!s._instance) {
    jw::SceneObject* object = jw::CreateObject("KTRemoteConfigData");
    s._instance = object->AddComponent<KTRemoteConfigData>();
    jw::DontDestroyOnLoad(object);
  }
  return s._instance.Get();
}

// The explicit types choose the variant alternative: bool, int32_t or text. at() throws if an enum
// number has no key.
KTRemoteConfigDefaults KTRemoteConfigData::ConfigDefaults() const {
  return {{configKeys.at(0), KTRemoteConfigValue(false)},
          {configKeys.at(1), KTRemoteConfigValue(int32_t{1})},
          {configKeys.at(2), KTRemoteConfigValue(std::string("500,800,1600"))}};
}

void KTRemoteConfigData::ReloadData() { S().loadedExampleArrayConfigValue = false; }

RemoteConfigDataFile KTRemoteConfigData::GetValue(RemoteConfigType _type) {
  return KTCloudManager::RemoteConfig().GetValue(static_cast<int32_t>(_type));
}

bool KTRemoteConfigData::ExampleBoolValue() { return GetValue(RemoteConfigType::ExampleConfigType1).BooleanValue(); }

// A value beyond 32 bits wraps rather than clamps: 4294967297 reads as 1.
int32_t KTRemoteConfigData::ExampleIntegerValue() {
  // Low 32 bits of the 64-bit view.
  return static_cast<int32_t>(static_cast<uint32_t>(GetValue(RemoteConfigType::ExampleConfigType2).LongValue()));
}

const std::vector<int32_t>& KTRemoteConfigData::ExampleArrayConfigValue() {
  // The cache answers only for the text it was parsed from: ReloadData reaches just the instance
  // the service was configured with, and a replaced instance never hears of later fetches.
  State& s = S();
  // Copied because StringValue returns a reference into the temporary that GetValue hands back.
  std::string text = GetValue(RemoteConfigType::ExampleConfigType3).StringValue();
  if (s.loadedExampleArrayConfigValue && text == s._exampleArrayConfigText) return s._exampleArrayConfigValue;
  // Parsed into a local list, so a throw leaves the earlier list and its text untouched.
  // "500,800,1600" gives 500, 800 and 1600.
  std::vector<int32_t> parsed;
  for (const std::string_view piece : KTSaveText::Split(text, ',')) {
    int32_t v = 0;
    if (!KTSaveText::TryParseInt32(piece, v)) {
      throw std::invalid_argument("remote config \"example_configKey_3\": \"" + std::string(piece) +
                                  "\" is not a decimal integer");
    }
    parsed.push_back(v);
  }
  s._exampleArrayConfigValue = std::move(parsed);
  s._exampleArrayConfigText = std::move(text);
  s.loadedExampleArrayConfigValue = true;
  // The reference points into the shared state, so a later call that parses again changes what the
  // caller sees.
  return s._exampleArrayConfigValue;
}
