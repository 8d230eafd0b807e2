/*
 * Checks what a level record holds before anything is authored: no icon, recipe or template,
 * neutral multipliers of 1 and a start at the origin, and that a new container lists no levels.
 */
#include "game/model/levels/LevelData.h"

#include <gtest/gtest.h>

#include "game/model/levels/LevelContainer.h"

TEST(LevelDataTest, ARecordWithoutAuthoredValuesHasTheDefaults) {
  const LevelData level;
  EXPECT_EQ(level.icon, nullptr);
  EXPECT_FALSE(level.levelItemTemplate.IsValid());
  EXPECT_FALSE(level.outdoor);
  EXPECT_EQ(level.size, 1.0f);
  EXPECT_EQ(level.cleanRadiusMultiplier, 1.0f);
  EXPECT_EQ(level.speedMultiplier, 1.0f);
  EXPECT_EQ(level.levelName, "Car Cleaning");
  EXPECT_EQ(level.playerStartPosition, (jw::Vector3{0, 0, 0}));
  EXPECT_EQ(level.playerStartRotation, (jw::Vector3{0, 0, 0}));
  EXPECT_EQ(level.levelItemRecipe, nullptr);
  EXPECT_TRUE(LevelContainer{}.levelList.empty());
}
