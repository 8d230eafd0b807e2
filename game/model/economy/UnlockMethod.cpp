/*
 * Maps unlock methods and cost types to fixed names, and cost names back to values through the
 * same switch.
 */
#include "game/model/economy/UnlockMethod.h"

const char* UnlockMethod::GetUnlockMethodName(Method _method) {
  switch (_method) {
    case Method::Free: return "FreeUnlock";
    case Method::Coins: return "Coins";
    case Method::Gems: return "Gems";
    case Method::LevelUp: return "LevelUp";
    case Method::DailyReward: return "DailyReward";
    case Method::Debug: return "CheatMenu";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "UnknownMethod";
}

const char* UnlockMethod::CostTypeName(CostType type) {
  switch (type) {
    case CostType::Free: return "Free";
    case CostType::Coins: return "Coins";
    case CostType::Gems: return "Gems";
  }
  return "Free";
}

std::optional<UnlockMethod::CostType> UnlockMethod::CostTypeFromName(std::string_view name) {
  // A new cost type must be listed here too.
  for (const CostType t : {CostType::Free, CostType::Coins, CostType::Gems}) {
    if (name == CostTypeName(t)) return t;
  }
  return std::nullopt;
}
