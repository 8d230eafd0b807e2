#include "game/model/services/KTNativeUtilsManager.h"

#include <atomic>

namespace {
std::atomic<bool> devFlag{false};
}

bool KTNativeUtilsManager::IsDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

bool KTNativeUtilsManager::IsInHouseDevBuild() { return IsDebugBuild() || devFlag.load(); }

void KTNativeUtilsManager::SetInHouseDevFlag(bool dev) { devFlag = dev; }
