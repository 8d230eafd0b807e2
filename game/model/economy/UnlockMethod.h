// How a character is paid for, and how it came to be unlocked (with the name analytics reports).
#pragma once

#include <optional>
#include <string_view>

class UnlockMethod {
 public:
  enum class CostType { Free, Coins, Gems };
  enum class Method { Free, Coins, Gems, LevelUp, DailyReward, Debug };

  // "FreeUnlock", "Coins", "Gems", "LevelUp", "DailyReward", "CheatMenu"; "UnknownMethod" for
  // any other value.
  static const char* GetUnlockMethodName(Method _method);
  static const char* GetName(Method _method) { return GetUnlockMethodName(_method); }

  // Content names of the cost types: "Free", "Coins", "Gems".
  static const char* CostTypeName(CostType type);
  static std::optional<CostType> CostTypeFromName(std::string_view name);
};
