// A bool saved under `key` as the integer 1 (true) or 0 (false); any other stored integer
// reads as false. Lazy read, write-through.
#pragma once

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveUtility.h"

class KTSaveBool {
 public:
  KTSaveBool(std::string _key, bool _default) : defaultVal(_default), key(std::move(_key)) {}

  bool Value() const {
    if (!isLoaded) {
      thisValue = jw::PreferenceStore::Current().GetInt(key, defaultVal ? 1 : 0) == 1;
      isLoaded = true;
    }
    return thisValue;
  }
  void SetValue(bool value) {
    thisValue = value;
    jw::PreferenceStore::Current().SetInt(key, value ? 1 : 0);
  }
  const std::string& Key() const { return key; }

 private:
  mutable KTSaveLoadFlag isLoaded;
  mutable bool thisValue = false;
  bool defaultVal = false;
  std::string key;
};
