// The on-disk form of the preference store: one JSON document holding, per key, an integer,
// a float and a text slot (each optional). Parse accepts only a whole, well-typed document
// and says why it refuses one; it never throws. Serialize output always parses back equal.
//
//   { "format": "jetwash-prefs", "version": 1,
//     "values": { "Score": { "int": 160 }, "Volume": { "float": 0.5 }, "Name": { "text": "a" } } }
//
// Floats that JSON cannot hold (NaN, infinities) are written as the texts "NaN", "Infinity"
// and "-Infinity".
//
// A file from a newer version is read, not refused: the slots this version knows are loaded,
// slots it does not know are carried along untouched (`otherSlots`, raw JSON) and written back,
// under the newer version number, so going back to the newer game loses nothing.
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
  // Slots only a newer version knows: name -> JSON text, kept as read.
  std::map<std::string, std::string> otherSlots;

  bool Empty() const { return !intValue && !floatValue && !textValue && otherSlots.empty(); }
  bool operator==(const PreferenceEntry& o) const;
};

using PreferenceMap = std::map<std::string, PreferenceEntry, std::less<>>;

struct PreferenceFile {
  static constexpr int kVersion = 1;
  static constexpr const char* kFormat = "jetwash-prefs";

  static std::string Serialize(const PreferenceMap& values, int version = kVersion);
  // False (with `error` set and `out` untouched) for anything but a valid document. `version`,
  // when given, receives the document's version (above kVersion for a newer game's file).
  static bool Parse(std::string_view text, PreferenceMap& out, std::string& error, int* version = nullptr);
};

}  // namespace jw
