// The playable characters' ids.
#pragma once

#include <optional>
#include <string_view>

namespace CharacterIds {
enum class Ids { Character1, Character2 };

// Member names as stored in content ("Character1", "Character2").
inline const char* Name(Ids id) { return id == Ids::Character2 ? "Character2" : "Character1"; }
inline std::optional<Ids> FromName(std::string_view name) {
  if (name == "Character1") return Ids::Character1;
  if (name == "Character2") return Ids::Character2;
  return std::nullopt;
}
}  // namespace CharacterIds
