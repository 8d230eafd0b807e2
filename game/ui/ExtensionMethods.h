// Small helpers shared by the interface code.
#pragma once

#include <cstdint>
#include <type_traits>

struct ExtensionMethods {
  // True when the two flag sets share at least one set bit (not "has all of them").
  template <class E>
  static constexpr bool UnsafeHasFlags(E _input, E _checkAgainst) {
    using U = std::underlying_type_t<E>;
    return (static_cast<U>(_input) & static_cast<U>(_checkAgainst)) != 0;
  }
};
