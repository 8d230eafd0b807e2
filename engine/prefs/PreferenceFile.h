// The on-disk form of the preference store: one JSON document holding, per key, an integer,
// a float and a text slot (each optional). Parse accepts only a whole, well-typed document
// and says why it refuses one; it never throws. Serialize output always parses back equal.
//
//   { "format": "jetwash-prefs", "version": 1,
//     "values": { "Coins": { "int": 160 }, "Volume": { "float": 0.5 }, "Name": { "text": "a" } } }
//
// Floats that JSON cannot hold (NaN, infinities) are written as the texts "NaN", "Infinity"
// and "-Infinity".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace jw {

struct PreferenceEntry {
  std::optional<int32_t> intValue;
  std::optional<float> floatValue;
  std::optional<std::string> textValue;

  bool Empty() const { return !intValue && !floatValue && !textValue; }
  bool operator==(const PreferenceEntry& o) const;
};

using PreferenceMap = std::map<std::string, PreferenceEntry, std::less<>>;

struct PreferenceFile {
  static constexpr int kVersion = 1;
  static constexpr const char* kFormat = "jetwash-prefs";

  static std::string Serialize(const PreferenceMap& values);
  // False (with `error` set and `out` untouched) for anything but a valid document.
  static bool Parse(std::string_view text, PreferenceMap& out, std::string& error);
};

}  // namespace jw
