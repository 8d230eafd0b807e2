#include "game/model/services/KTNativeUtilsManager.h"

#include <gtest/gtest.h>

namespace {

TEST(KTNativeUtilsManagerTest, DevFlagOrDebugBuild) {
  KTNativeUtilsManager::SetInHouseDevFlag(false);
  EXPECT_EQ(KTNativeUtilsManager::IsInHouseDevBuild(), KTNativeUtilsManager::IsDebugBuild());
#ifdef NDEBUG
  EXPECT_FALSE(KTNativeUtilsManager::IsInHouseDevBuild());
#endif
  KTNativeUtilsManager::SetInHouseDevFlag(true);
  EXPECT_TRUE(KTNativeUtilsManager::IsInHouseDevBuild());
  KTNativeUtilsManager::SetInHouseDevFlag(false);
}

}  // namespace
