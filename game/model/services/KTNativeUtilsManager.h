// Native utilities. IsInHouseDevBuild is true for the debug build (NDEBUG not defined) or
// when the app was started with --dev (the app calls SetInHouseDevFlag for its engine; the
// flag is the current engine's, off in a fresh one). Main thread only.
#pragma once

class KTNativeUtilsManager {
 public:
  static bool IsInHouseDevBuild();
  static void SetInHouseDevFlag(bool dev);
  static bool IsDebugBuild();
};
