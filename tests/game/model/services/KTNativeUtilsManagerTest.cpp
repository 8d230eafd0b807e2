/*
 * Checks that a build counts as in-house when it is a debug build or when the current engine's
 * flag is set.
 */
#include "game/model/services/KTNativeUtilsManager.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using KTNativeUtilsManagerTest = jw::test::EngineFixture;

TEST_F(KTNativeUtilsManagerTest, DevFlagOrDebugBuild) {
  EXPECT_EQ(KTNativeUtilsManager::IsInHouseDevBuild(), KTNativeUtilsManager::IsDebugBuild());
#ifdef NDEBUG
  // Asserted only under NDEBUG, because without the flag the answer depends on the kind of build.
  EXPECT_FALSE(KTNativeUtilsManager::IsInHouseDevBuild());
#endif
  KTNativeUtilsManager::SetInHouseDevFlag(true);
  EXPECT_TRUE(KTNativeUtilsManager::IsInHouseDevBuild());
  {
    jw::Engine next;  // the flag is its engine's: a new game starts without it
    EXPECT_EQ(KTNativeUtilsManager::IsInHouseDevBuild(), KTNativeUtilsManager::IsDebugBuild());
  }
  EXPECT_TRUE(KTNativeUtilsManager::IsInHouseDevBuild());
}

}  // namespace
