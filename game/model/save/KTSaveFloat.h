// A 32-bit float saved under `key` in the store's float slot; lazy read, write-through.
#pragma once

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveUtility.h"

class KTSaveFloat {
 public:
  KTSaveFloat(std::string _key, float _default) : defaultVal(_default), key(std::move(_key)) {}

  float Value() const {
    if (!isLoaded) {
      thisValue = jw::PreferenceStore::Current().GetFloat(key, defaultVal);
      isLoaded = true;
    }
    return thisValue;
  }
  void SetValue(float value) {
    thisValue = value;
    jw::PreferenceStore::Current().SetFloat(key, value);
  }
  const std::string& Key() const { return key; }

 private:
  mutable KTSaveLoadFlag isLoaded;
  mutable float thisValue = 0.0f;
  float defaultVal = 0.0f;
  std::string key;
};
