/*
 * Pins the text given for unlock methods and cost types, and the way back from a cost type's text.
 */
#include "game/model/economy/UnlockMethod.h"

#include <gtest/gtest.h>

TEST(UnlockMethodTest, ReportedNames) {
  using M = UnlockMethod::Method;
  const std::pair<M, const char*> cases[] = {{M::Free, "FreeUnlock"}, {M::Coins, "Coins"},         {M::Gems, "Gems"},
                                             {M::LevelUp, "LevelUp"}, {M::DailyReward, "DailyReward"}, {M::Debug, "CheatMenu"}};
  for (const auto& [m, name] : cases) {
    EXPECT_STREQ(UnlockMethod::GetUnlockMethodName(m), name);
    EXPECT_STREQ(UnlockMethod::GetName(m), name);
  }
  // A value outside the enum still gets a printable text, not a null pointer.
  EXPECT_STREQ(UnlockMethod::GetUnlockMethodName(static_cast<M>(42)), "UnknownMethod");
}

TEST(UnlockMethodTest, CostTypeNames) {
  using T = UnlockMethod::CostType;
  for (T t : {T::Free, T::Coins, T::Gems}) EXPECT_EQ(UnlockMethod::CostTypeFromName(UnlockMethod::CostTypeName(t)), t);
  // Matching minds the case, and a miss is an empty optional.
  EXPECT_FALSE(UnlockMethod::CostTypeFromName("coins").has_value());
}
