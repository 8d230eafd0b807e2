// An object of T saved as one JSON object text under `key` (nlohmann-json: T needs to_json
// and from_json). Nothing stored, or the empty text, leaves the default-constructed T.
// A stored text that is not JSON or does not fit T throws KTSaveFormatError; the value stays
// unloaded and keeps its previous object.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveUtility.h"

template <class T>
class KTSaveClass {
 public:
  explicit KTSaveClass(std::string _key) : key(std::move(_key)) {}

  const T& Value() const {
    if (!isLoaded) {
      const std::string text = jw::PreferenceStore::Current().GetString(key);
      if (!text.empty()) thisClass = Parse(key, text);
      isLoaded = true;
    }
    return thisClass;
  }
  void SetValue(T value) {
    thisClass = std::move(value);
    jw::PreferenceStore::Current().SetString(key, nlohmann::json(thisClass).dump());
  }
  const std::string& Key() const { return key; }

  static T Parse(const std::string& key, const std::string& text) {
    try {
      const nlohmann::json json = nlohmann::json::parse(text);
      if (!json.is_object()) throw KTSaveFormatError(key, "stored text is not a JSON object");
      return json.get<T>();
    } catch (const nlohmann::json::exception& e) {
      throw KTSaveFormatError(key, std::string("stored JSON does not fit: ") + e.what());
    }
  }

 private:
  mutable KTSaveLoadFlag isLoaded;
  mutable T thisClass{};
  std::string key;
};
