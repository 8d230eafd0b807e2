/*
 * Keeps one analytics facade and one remote configuration per GameContext and starts the latter's
 * fetch on Create.
 */
#include "game/model/services/KTCloudManager.h"

#include "engine/core/Log.h"
#include "game/model/GameContext.h"

using namespace jetwash;

namespace {

struct State {
  KTCloudAnalytics analytics;
  KTRemoteConfig remoteConfig;
  bool created = false;
};

State& S() { return GameContext::Current().State<State>(); }

}  // namespace

void KTCloudManager::Create(KTRemoteConfigDataBase* _configData) {
  // Configure comes first, so the keys and defaults are in place before fetched values can be
  // activated.
  RemoteConfig().Configure(_configData);
  RemoteConfig().FetchAndActivate();
  // Logged on the first Create only, as the flag is raised just after.
  if (!S().created) jw::Log::Info(std::string("KTCloudManager: started in environment \"") + kEnvironmentName + "\"");
  S().created = true;
}

bool KTCloudManager::IsCreated() { return S().created; }

KTCloudAnalytics& KTCloudManager::Analytics() { return S().analytics; }

KTRemoteConfig& KTCloudManager::RemoteConfig() { return S().remoteConfig; }
