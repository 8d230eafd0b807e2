// One value of type T saved under `key`: the store is read once (lazily, on the first read
// after construction or a reset) and every write goes straight into it (not flushed).
// KTSaveInt, KTSaveFloat, KTSaveBool and KTSaveString are this template; the slot and the
// stored form of each type are its StoredForm below. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveUtility.h"

namespace KTSave {

// Which slot of the store a T lives in and what is written there.
template <class T>
struct StoredForm;

template <>
struct StoredForm<int32_t> {
  static int32_t Read(const jw::PreferenceStore& store, const std::string& key, int32_t fallback) {
    return store.GetInt(key, fallback);
  }
  static void Write(jw::PreferenceStore& store, const std::string& key, int32_t value) { store.SetInt(key, value); }
};

template <>
struct StoredForm<float> {
  static float Read(const jw::PreferenceStore& store, const std::string& key, float fallback) {
    return store.GetFloat(key, fallback);
  }
  static void Write(jw::PreferenceStore& store, const std::string& key, float value) { store.SetFloat(key, value); }
};

// The integer 1 (true) or 0 (false); any other stored integer reads as false.
template <>
struct StoredForm<bool> {
  static bool Read(const jw::PreferenceStore& store, const std::string& key, bool fallback) {
    return store.GetInt(key, fallback ? 1 : 0) == 1;
  }
  static void Write(jw::PreferenceStore& store, const std::string& key, bool value) { store.SetInt(key, value ? 1 : 0); }
};

template <>
struct StoredForm<std::string> {
  static std::string Read(const jw::PreferenceStore& store, const std::string& key, const std::string& fallback) {
    return store.GetString(key, fallback);
  }
  static void Write(jw::PreferenceStore& store, const std::string& key, const std::string& value) {
    store.SetString(key, value);
  }
};

template <class T>
class SavedValue {
 public:
  // Numbers and flags by value; a text by reference to the cached copy.
  using ReadType = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

  SavedValue(std::string _key, T _default) : defaultVal(std::move(_default)), key(std::move(_key)) {}

  ReadType Value() const {
    if (!isLoaded) {
      thisValue = StoredForm<T>::Read(jw::PreferenceStore::Current(), key, defaultVal);
      isLoaded = true;
    }
    return thisValue;
  }
  void SetValue(T value) {
    thisValue = std::move(value);
    StoredForm<T>::Write(jw::PreferenceStore::Current(), key, thisValue);
  }
  const std::string& Key() const { return key; }

 private:
  mutable KTSaveLoadFlag isLoaded;
  mutable T thisValue{};
  T defaultVal{};
  std::string key;
};

}  // namespace KTSave
