/*
 * Keeps one point in time in UTC and converts at the edges: SetValue turns its argument into UTC
 * and writes it through to the store, Value turns the held time into local time. Load runs from
 * Value while the flag is unset, and sets it only once a value is in place.
 */
#include "game/model/save/KTSaveDateTime.h"

#include <stdexcept>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveText.h"

KTSaveDateTime::KTSaveDateTime(std::string _key, std::optional<jw::DateTime> _default)
    // ToUniversalTime clamps at the minimum date, so an east-of-UTC zone cannot go below it.
    : defaultVal(_default.value_or(jw::DateTime::MinValue()).ToUniversalTime()), key(std::move(_key)) {}

jw::DateTime KTSaveDateTime::Value() const {
  if (!isLoaded) Load();
  return thisValue.ToLocalTime();
}

void KTSaveDateTime::SetValue(const jw::DateTime& value) {
  thisValue = value.ToUniversalTime();
  jw::PreferenceStore::Current().SetString(key + "Date", KTSaveText::FormatDate(thisValue));
}

void KTSaveDateTime::Load() const {
  jw::PreferenceStore& store = jw::PreferenceStore::Current();
  const std::string text = store.GetString(key + "Date", KTSaveText::FormatDate(defaultVal));
  try {
    // The old year key alone selects migration; other old parts that are absent take the default's
    // value.
    if (store.HasKey(key + "Year")) {
      static const char* const kParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
      const int fallback[] = {defaultVal.Year(), defaultVal.Month(),  defaultVal.Day(),
                              defaultVal.Hour(), defaultVal.Minute(), defaultVal.Second()};
      int parts[6];
      for (int i = 0; i < 6; ++i) parts[i] = store.GetInt(key + kParts[i], fallback[i]);
      // Build before deleting: an impossible date must not cost the player the old keys.
      const jw::DateTime migrated = jw::DateTime::FromParts(parts[0], parts[1], parts[2], parts[3], parts[4],
                                                            parts[5], 0, jw::DateTimeKind::Utc);
      for (const char* part : kParts) store.DeleteKey(key + part);
      // Load is const because Value is; the cast is sound since SetValue changes only the mutable
      // thisValue.
      const_cast<KTSaveDateTime*>(this)->SetValue(migrated);
      isLoaded = true;
      return;
    }
    thisValue = text.empty() ? defaultVal : KTSaveText::ParseDate(text, defaultVal);
  } catch (const std::invalid_argument& e) {
    // The flag is still unset here, so the next read tries again.
    throw KTSaveFormatError(key + "Date", e.what());
  }
  isLoaded = true;
}
