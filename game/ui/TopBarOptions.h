// What the shared top bar shows while a menu is current: a set of flags, one value per menu.
#pragma once

#include <cstdint>

enum class TopBarOptions : int32_t {
  Nothing = 0,
  SettingsButton = 1,
  BackButton = 2,
  GemsHolder = 4,
  CoinsHolder = 8,
  Everything = -1,
};

constexpr TopBarOptions operator|(TopBarOptions a, TopBarOptions b) {
  return static_cast<TopBarOptions>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr TopBarOptions operator&(TopBarOptions a, TopBarOptions b) {
  return static_cast<TopBarOptions>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
