// Entry to the analytics and remote-configuration service. Analytics works from the first
// call (before Create, too); Create hands over the game's value list and starts the
// background fetch of the remote values. Create may run more than once; each call fetches.
// Both services are the current engine's (its GameContext). Main thread only.
#pragma once

#include "game/model/services/KTCloudAnalytics.h"
#include "game/model/services/KTRemoteConfig.h"

class KTRemoteConfigDataBase;

class KTCloudManager {
 public:
  static constexpr const char* kEnvironmentName = "production";

  static void Create(KTRemoteConfigDataBase* _configData);
  static bool IsCreated();
  static KTCloudAnalytics& Analytics();
  static KTRemoteConfig& RemoteConfig();
};
