// A headless play scene for the bot, tests and benchmarks: a floor, the player's body and head
// with the main camera, the hose, the look pad and the movement stick, the tool menu with
// `tools`, the in-game HUD and the level-end screen on a menu stack, and `level`'s object,
// initialised and with the player at the level's start. Main thread only.
#pragma once

#include <memory>

class LevelItem;
struct LevelData;
struct ToolDataContainer;

// Returns the level object (none when the record has no template).
LevelItem* BuildAutoplayLevel(const LevelData& level, std::shared_ptr<const ToolDataContainer> tools);
