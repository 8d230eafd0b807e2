// A text saved under `key` in the store's text slot; lazy read, write-through.
#pragma once

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveUtility.h"

class KTSaveString {
 public:
  KTSaveString(std::string _key, std::string _default) : defaultVal(std::move(_default)), key(std::move(_key)) {}

  const std::string& Value() const {
    if (!isLoaded) {
      thisValue = jw::PreferenceStore::Current().GetString(key, defaultVal);
      isLoaded = true;
    }
    return thisValue;
  }
  void SetValue(std::string value) {
    thisValue = std::move(value);
    jw::PreferenceStore::Current().SetString(key, thisValue);
  }
  const std::string& Key() const { return key; }

 private:
  mutable KTSaveLoadFlag isLoaded;
  mutable std::string thisValue;
  std::string defaultVal;
  std::string key;
};
