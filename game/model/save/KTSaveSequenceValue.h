// The shared body of KTSaveArray and KTSaveList: a sequence of T saved as one text under `key`
// (see KTSaveSequence.h for the form). T: bool, int32_t, int64_t, float, double or std::string.
// Lazy read, write-through; a read of a piece that does not convert throws KTSaveFormatError and
// leaves the value unloaded.
#pragma once

#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveSequence.h"

template <class T>
class KTSaveSequenceValue {
 public:
  explicit KTSaveSequenceValue(std::string _key) : key(std::move(_key)) {}

  const std::vector<T>& Value() const {
    if (!isLoaded) {
      thisValue = KTSaveSequence::Parse<T>(key, jw::PreferenceStore::Current().GetString(key));
      isLoaded = true;
    }
    return thisValue;
  }
  void SetValue(std::vector<T> value) {
    thisValue = std::move(value);
    KTSaveSequence::Join(thisValue, _builder);
    jw::PreferenceStore::Current().SetString(key, _builder);
  }
  const std::string& Key() const { return key; }

 private:
  mutable KTSaveLoadFlag isLoaded;
  mutable std::vector<T> thisValue;
  std::string key;
  std::string _builder;  // reused by every write
};
