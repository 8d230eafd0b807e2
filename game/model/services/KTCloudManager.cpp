#include "game/model/services/KTCloudManager.h"

#include "engine/core/Log.h"

namespace {
bool created = false;
}

void KTCloudManager::Create(KTRemoteConfigDataBase* _configData) {
  RemoteConfig().Configure(_configData);
  RemoteConfig().FetchAndActivate();
  if (!created) jw::Log::Info(std::string("KTCloudManager: started in environment \"") + kEnvironmentName + "\"");
  created = true;
}

bool KTCloudManager::IsCreated() { return created; }

KTCloudAnalytics& KTCloudManager::Analytics() {
  static KTCloudAnalytics analytics;
  return analytics;
}

KTRemoteConfig& KTCloudManager::RemoteConfig() {
  static KTRemoteConfig remoteConfig;
  return remoteConfig;
}

void KTCloudManager::ResetForTests() {
  Analytics().SetBackend(nullptr);
  RemoteConfig().ResetForTests();
  created = false;
}
