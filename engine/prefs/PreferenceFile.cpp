/*
 * Converts preference maps to and from a JSON document with a format name, a version and one
 * object of typed slots per key. Parse checks the header first, then every slot, and refuses the
 * whole document at the first fault. Files from a newer version are the exception: slots it cannot
 * read go into otherSlots as raw JSON text, and Serialize writes them back. The small converters
 * keep numbers within what int32_t and float can hold.
 */
#include "engine/prefs/PreferenceFile.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace jw {
namespace {

using nlohmann::json;

// Compares bits, so 0.0 and -0.0 differ, while two NaNs count as equal whatever their bits. A
// plain == would make an entry holding NaN unequal to itself.
bool SameFloat(const std::optional<float>& a, const std::optional<float>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (std::isnan(*a) && std::isnan(*b)) return true;
  return std::memcmp(&*a, &*b, sizeof(float)) == 0;
}

// JSON has no literal for NaN or infinity, so these become strings that FloatFromJson recognises.
// Widening to double is exact, so other values read back unchanged.
json FloatToJson(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(v);
}

bool FloatFromJson(const json& j, float& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") out = NAN;
    else if (s == "Infinity") out = INFINITY;
    else if (s == "-Infinity") out = -INFINITY;
    else return false;
    return true;
  }
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // A double outside float's range cannot be narrowed (undefined behaviour), so refuse it.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
  out = static_cast<float>(d);
  return true;
}

// The unsigned case comes first because is_number_integer() is also true for unsigned values, and
// a very large one would wrap when read as int64_t. 2147483648 is refused, and so is 3.0, which
// the parser stores as a floating-point number.
bool IntFromJson(const json& j, int32_t& out) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT32_MAX)) return false;
    out = static_cast<int32_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const auto i = j.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return false;
    out = static_cast<int32_t>(i);
    return true;
  }
  return false;
}

}  // namespace

bool PreferenceEntry::operator==(const PreferenceEntry& o) const {
  return intValue == o.intValue && textValue == o.textValue && SameFloat(floatValue, o.floatValue) &&
         otherSlots == o.otherSlots;
}

std::string PreferenceFile::Serialize(const PreferenceMap& values, int version) {
  json entries = json::object();
  for (const auto& [key, entry] : values) {
    // Parse rejects a key without slots, so writing an empty entry would make the whole file
    // unreadable.
    if (entry.Empty()) continue;
    json slots = json::object();
    if (entry.intValue) slots["int"] = *entry.intValue;
    if (entry.floatValue) slots["float"] = FloatToJson(*entry.floatValue);
    if (entry.textValue) slots["text"] = *entry.textValue;
    // A slot this version has written since wins over the newer game's copy of it.
    for (const auto& [slot, raw] : entry.otherSlots) {
      // The raw text is parsed back so that it nests as a value; assigning it directly would write
      // a quoted string.
      if (!slots.contains(slot)) slots[slot] = json::parse(raw, nullptr, /*allow_exceptions=*/false);
    }
    entries[key] = std::move(slots);
  }
  json root = json::object();
  root["format"] = kFormat;
  // A newer file keeps its own version number. Parse accepts unknown slots only from newer
  // versions, so lowering the number would make it refuse the slots just carried over.
  root["version"] = version < kVersion ? kVersion : version;
  root["values"] = std::move(entries);
  // Texts are UTF-8 in the game; stray bytes become U+FFFD rather than failing the flush.
  return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Builds the result in a local map and moves it into out at the very end, so on failure out and
// versionOut are untouched and only error is set. versionOut may be null.
bool PreferenceFile::Parse(std::string_view text, PreferenceMap& out, std::string& error, int* versionOut) {
  const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    error = "not JSON (truncated or garbled)";
    return false;
  }
  if (!root.is_object()) {
    error = "the document is not a JSON object";
    return false;
  }
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat) {
    error = "\"format\" is missing or not \"" + std::string(kFormat) + "\"";
    return false;
  }
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer()) {
    error = "\"version\" is missing or not an integer";
    return false;
  }
  const int64_t fileVersion = version->get<int64_t>();
  // The upper limit makes the later cast to int lossless.
  if (fileVersion < kVersion || fileVersion > INT32_MAX) {
    error = "version " + version->dump() + " is not " + std::to_string(kVersion) + " or later";
    return false;
  }
  const bool newer = fileVersion > kVersion;
  const auto values = root.find("values");
  if (values == root.end() || !values->is_object()) {
    error = "\"values\" is missing or not an object";
    return false;
  }
  PreferenceMap parsed;
  for (const auto& [key, slots] : values->items()) {
    if (!slots.is_object()) {
      error = "value of \"" + key + "\" is not an object";
      return false;
    }
    PreferenceEntry entry;
    for (const auto& [slot, v] : slots.items()) {
      bool ok = false;
      if (slot == "int") {
        int32_t i = 0;
        ok = IntFromJson(v, i);
        if (ok) entry.intValue = i;
      } else if (slot == "float") {
        float f = 0;
        ok = FloatFromJson(v, f);
        if (ok) entry.floatValue = f;
      } else if (slot == "text") {
        ok = v.is_string();
        if (ok) entry.textValue = v.get<std::string>();
      }
      // A newer game's slot, or one whose type it changed: carried along as it is.
      if (!ok && newer) {
        // For example, an "int" of 3000000000 in a newer file fails IntFromJson and is kept here
        // as the text 3000000000, leaving intValue unset.
        entry.otherSlots.emplace(slot, v.dump(-1, ' ', false, json::error_handler_t::replace));
        ok = true;
      }
      if (!ok) {
        error = "slot \"" + slot + "\" of \"" + key + "\" has the wrong type or name";
        return false;
      }
    }
    if (entry.Empty()) {
      error = "\"" + key + "\" has no slot";
      return false;
    }
    parsed.emplace(key, std::move(entry));
  }
  out = std::move(parsed);
  if (versionOut != nullptr) *versionOut = static_cast<int>(fileVersion);
  return true;
}

}  // namespace jw
