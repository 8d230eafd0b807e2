/*
 * Pins down a flag test that is true as soon as two masks share a bit, so an empty mask on either
 * side gives false.
 */
#include "game/ui/ExtensionMethods.h"

#include <gtest/gtest.h>

#include "game/ui/TopBarOptions.h"

namespace {

TEST(ExtensionMethodsTest, AnySharedBitCounts) {
  using O = TopBarOptions;
  EXPECT_TRUE(ExtensionMethods::UnsafeHasFlags(O::Everything, O::CoinsHolder));
  EXPECT_TRUE(ExtensionMethods::UnsafeHasFlags(O::BackButton | O::CoinsHolder, O::CoinsHolder));
  // Shares one bit of two: still true (this is not "has all").
  EXPECT_TRUE(ExtensionMethods::UnsafeHasFlags(O::BackButton, O::BackButton | O::SettingsButton));
  EXPECT_FALSE(ExtensionMethods::UnsafeHasFlags(O::BackButton, O::SettingsButton));
  EXPECT_FALSE(ExtensionMethods::UnsafeHasFlags(O::Nothing, O::Everything));
  // A "has all" test would be true here, since no flag is missing.
  EXPECT_FALSE(ExtensionMethods::UnsafeHasFlags(O::Everything, O::Nothing));
}

}  // namespace
