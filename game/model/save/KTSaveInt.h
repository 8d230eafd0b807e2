// A 32-bit integer saved under `key` in the store's integer slot. Reads the store once
// (lazily, on the first read after construction or a reset); every write goes straight into
// the store (not flushed). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveUtility.h"

class KTSaveInt {
 public:
  KTSaveInt(std::string _key, int32_t _default) : defaultVal(_default), key(std::move(_key)) {}

  int32_t Value() const {
    if (!isLoaded) {
      thisValue = jw::PreferenceStore::Current().GetInt(key, defaultVal);
      isLoaded = true;
    }
    return thisValue;
  }
  void SetValue(int32_t value) {
    thisValue = value;
    jw::PreferenceStore::Current().SetInt(key, value);
  }
  const std::string& Key() const { return key; }

 private:
  mutable KTSaveLoadFlag isLoaded;
  mutable int32_t thisValue = 0;
  int32_t defaultVal = 0;
  std::string key;
};
