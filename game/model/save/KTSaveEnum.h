// An enumeration saved as its member name (or its decimal number when it names no member)
// under `key`. A stored text that is empty or names nothing reads as the first member in
// ascending order of value; no error is reported. Lazy read, write-through.
//
// C++ has no enum reflection, so each stored enum lists its members once:
//   template <> struct KTSaveEnumTraits<QualityLevel> {
//     static constexpr KTSaveEnumMember<QualityLevel> members[] = {{QualityLevel::Unknown, "Unknown"}, ...};
//   };
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveText.h"
#include "game/model/save/KTSaveUtility.h"

template <class T>
struct KTSaveEnumMember {
  T value;
  std::string_view name;
};

template <class T>
struct KTSaveEnumTraits;  // each stored enum provides one with its `members`

namespace KTSaveEnumText {

template <class T>
T FirstMember() {
  const auto& members = KTSaveEnumTraits<T>::members;
  T first = members[0].value;
  for (const auto& m : members) {
    if (static_cast<int64_t>(m.value) < static_cast<int64_t>(first)) first = m.value;
  }
  return first;
}

template <class T>
std::string Format(T value) {
  for (const auto& m : KTSaveEnumTraits<T>::members) {
    if (m.value == value) return std::string(m.name);
  }
  return std::to_string(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value)));
}

// A member name (exact case, surrounding white space ignored) or a decimal number.
template <class T>
std::optional<T> Parse(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) text.remove_suffix(1);
  for (const auto& m : KTSaveEnumTraits<T>::members) {
    if (m.name == text) return m.value;
  }
  int32_t number = 0;
  if (KTSaveText::TryParseInt32(text, number)) return static_cast<T>(number);
  return std::nullopt;
}

template <class T>
T ParseOrFirst(std::string_view text) {
  if (text.empty()) return FirstMember<T>();
  return Parse<T>(text).value_or(FirstMember<T>());
}

}  // namespace KTSaveEnumText

template <class T>
class KTSaveEnum {
  static_assert(std::is_enum_v<T> && sizeof(T) == 4, "KTSaveEnum holds an enumeration over a 32-bit integer");

 public:
  explicit KTSaveEnum(std::string _key) : key(std::move(_key)) {}
  KTSaveEnum(std::string _key, T _default) : hasDefault(true), defaultVal(_default), key(std::move(_key)) {}

  T Value() const {
    if (!isLoaded) {
      const std::string fallback = hasDefault ? KTSaveEnumText::Format(defaultVal) : std::string();
      thisValue = KTSaveEnumText::ParseOrFirst<T>(jw::PreferenceStore::Current().GetString(key, fallback));
      isLoaded = true;
    }
    return thisValue;
  }
  void SetValue(T value) {
    thisValue = value;
    jw::PreferenceStore::Current().SetString(key, KTSaveEnumText::Format(value));
  }
  const std::string& Key() const { return key; }

 private:
  mutable KTSaveLoadFlag isLoaded;
  bool hasDefault = false;
  mutable T thisValue{};
  T defaultVal{};
  std::string key;
};
