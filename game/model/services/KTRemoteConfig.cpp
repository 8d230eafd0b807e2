/*
 * Serves configuration values by key, preferring fetched ones over the defaults given to
 * Configure. FetchAndActivate reads and parses the file on a worker thread, then queues Activate,
 * which swaps the values in on the main thread and has the data object reload. The mutex guards
 * the thread handle, while the value maps are filled by Configure and Activate.
 */
#include "game/model/services/KTRemoteConfig.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/services/RuntimeUtility.h"

// The worker uses this object, and destroying a joinable std::thread would end the program, so the
// fetch is joined first.
KTRemoteConfig::~KTRemoteConfig() { WaitForFetch(); }

void KTRemoteConfig::Configure(KTRemoteConfigDataBase* newData) {
  data = newData;
  // Keys and defaults of the previous data object go, also when the new one is null; values
  // already activated stay.
  keys.clear();
  defaults.clear();
  if (newData == nullptr) return;
  keys = newData->ConfigKeys();
  for (const auto& [key, value] : newData->ConfigDefaults()) defaults[key] = RemoteConfigDataFile::FromDefault(value);
}

RemoteConfigDataFile KTRemoteConfig::GetValue(int32_t type) const {
  const auto it = keys.find(type);
  // A type with no key yields an empty-constructed value, as does a key found in neither map.
  return it == keys.end() ? RemoteConfigDataFile() : GetValueForKey(it->second);
}

RemoteConfigDataFile KTRemoteConfig::GetValueForKey(const std::string& key) const {
  if (const auto it = active.find(key); it != active.end()) return it->second;
  if (const auto it = defaults.find(key); it != defaults.end()) return it->second;
  return {};
}

bool KTRemoteConfig::ParseFile(const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
  // Parsing with exceptions off gives a discarded value for malformed text, which the next check
  // catches.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : root.items()) {
    // Each value is kept as text: "abc" stays abc, true becomes "true" and 2.50 becomes "2.5".
    if (value.is_string()) values[key] = value.get<std::string>();
    else if (value.is_boolean()) values[key] = value.get<bool>() ? "true" : "false";
    else if (value.is_number()) values[key] = value.dump();
    else {
      // One null, array or object value rejects the whole file; `out` is assigned only after every
      // entry has passed.
      error = "value of \"" + key + "\" is not a text, number or boolean";
      return false;
    }
  }
  out = std::move(values);
  return true;
}

void KTRemoteConfig::FetchAndActivate() {
  // Read on the calling thread, so the worker needs no access to the preference store.
  const std::filesystem::path folder = jw::PreferenceStore::Current().Folder();
  std::lock_guard lock(fetchMutex);
  // Assigning to a std::thread that is still joinable would end the program. A repeated fetch
  // therefore waits here for the earlier one.
  if (fetchThread.joinable()) fetchThread.join();
  // The values are activated on this game's main thread, in a later frame.
  auto fetch = [this, folder, queue = RuntimeUtility::CurrentQueue()] {
    if (folder.empty()) return;
    const std::filesystem::path path = folder / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // no remote values published: the defaults stay
    std::ostringstream text;
    text << in.rdbuf();
    std::map<std::string, std::string> values;
    std::string error;
    if (!ParseFile(text.str(), values, error)) {
      jw::Log::Error("Remote config: " + path.string() + " ignored (" + error + "); using the defaults");
      return;
    }
    queue->Add([this, values = std::move(values)]() mutable { Activate(std::move(values)); });
  };
  try {
    fetchThread = std::thread(fetch);
  } catch (const std::system_error&) {
    fetch();  // no threads here (the web build): read it now; it still activates next frame
  }
}

void KTRemoteConfig::Activate(std::map<std::string, std::string> values) {
  // The new set replaces the old one entirely: a key missing from the latest file falls back to
  // its default.
  active.clear();
  for (auto& [key, text] : values) active[key] = RemoteConfigDataFile(std::move(text), RemoteConfigDataFile::Source::Remote);
  activated = true;
  // Comes last, so the data object reads the new values while reloading; skipped when there is
  // none.
  if (KTRemoteConfigDataBase* target = data.Get()) target->ReloadData();
}

void KTRemoteConfig::WaitForFetch() {
  std::lock_guard lock(fetchMutex);
  if (fetchThread.joinable()) fetchThread.join();
}
