// A date-time saved as the text "year:month:day:hour:minute:second" (UTC, whole seconds)
// under key + "Date". Held in UTC, read back as local time (the device's time zone).
// The first read also migrates the older six-integer form (key + "Year" ... key + "Second")
// into the text form and deletes those keys.
// Reads throw KTSaveFormatError when the stored numbers form no date-time (month 13); the
// stored data is left as it was and the value stays unloaded.
#pragma once

#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "game/model/save/KTSaveUtility.h"

class KTSaveDateTime {
 public:
  explicit KTSaveDateTime(std::string _key, std::optional<jw::DateTime> _default = std::nullopt);

  jw::DateTime Value() const;  // local time
  void SetValue(const jw::DateTime& value);
  const std::string& Key() const { return key; }

 private:
  void Load() const;

  mutable KTSaveLoadFlag isLoaded;
  mutable jw::DateTime thisValue{};  // UTC
  jw::DateTime defaultVal{};         // UTC
  std::string key;
};
