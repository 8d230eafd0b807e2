// The kind of a tool and of a tool category. Values are stored in content as the member names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class ToolCategories {
 public:
  enum class Categories : int32_t { None = 0, WashGun = 1, Nozzle = 2, Cleaner = 3 };

  static const char* Name(Categories c) {
    switch (c) {
      case Categories::None: return "None";
      case Categories::WashGun: return "WashGun";
      case Categories::Nozzle: return "Nozzle";
      case Categories::Cleaner: return "Cleaner";
    }
    return "None";
  }
  static std::optional<Categories> FromName(std::string_view name) {
    for (const Categories c : {Categories::None, Categories::WashGun, Categories::Nozzle, Categories::Cleaner}) {
      if (name == Name(c)) return c;
    }
    return std::nullopt;
  }
};
