/*
 * Tells whether the app runs as a development build, from the compile-time setting and a per-game
 * flag.
 */
#include "game/model/services/KTNativeUtilsManager.h"

#include "game/model/GameContext.h"

using namespace jetwash;

namespace {
struct DevFlag {
  bool on = false;
};
}  // namespace

bool KTNativeUtilsManager::IsDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

// A debug build is true whatever the flag says; SetInHouseDevFlag(false) matters only with NDEBUG
// defined.
bool KTNativeUtilsManager::IsInHouseDevBuild() { return IsDebugBuild() || GameContext::Current().State<DevFlag>().on; }

void KTNativeUtilsManager::SetInHouseDevFlag(bool dev) { GameContext::Current().State<DevFlag>().on = dev; }
