// The game's remotely configurable values: for each a type, the published key and a
// default. One instance lives on its own persistent scene object ("KTRemoteConfigData").
// The typed accessors read the remote-configuration service; the parsed array is cached
// until the service calls ReloadData after a fetch, or the service's text differs from the one
// it was parsed from (a replaced instance is not the one the service calls back). The instance
// and the cache are the current engine's (its GameContext).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/model/services/KTRemoteConfigDataBase.h"

class KTRemoteConfigData : public KTRemoteConfigDataBase {
 public:
  enum class RemoteConfigType { ExampleConfigType1 = 0, ExampleConfigType2 = 1, ExampleConfigType3 = 2 };

  KTRemoteConfigData();

  // Created on first use (and again if its object was destroyed); survives scene changes.
  static KTRemoteConfigData* Instance();

  const std::map<int32_t, std::string>& ConfigKeys() const override { return configKeys; }
  KTRemoteConfigDefaults ConfigDefaults() const override;
  void ReloadData() override;

  static RemoteConfigDataFile GetValue(RemoteConfigType _type);
  static bool ExampleBoolValue();
  static int32_t ExampleIntegerValue();
  // Throws std::invalid_argument when a piece is not a decimal integer; nothing is cached then.
  static const std::vector<int32_t>& ExampleArrayConfigValue();

 private:
  std::map<int32_t, std::string> configKeys;
};
