// The remote-configuration service (KTCloudManager::RemoteConfig()). Serves each key's
// default until a fetch completes. FetchAndActivate reads remote_config.json in the data
// folder on a worker thread; on the main thread (next frame, through RuntimeUtility) the
// fetched values become active and the value list's ReloadData runs. A missing file keeps
// the defaults quietly; a damaged one logs one error line and keeps them too. One per game
// (KTCloudManager's, in the GameContext); destruction waits for a running fetch.
//   remote_config.json: { "example_configKey_3": "10,20", "example_configKey_1": true }
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Handle.h"
#include "game/model/services/KTRemoteConfigDataBase.h"
#include "game/model/services/RemoteConfigDataFile.h"

class KTRemoteConfig {
 public:
  static constexpr const char* kFileName = "remote_config.json";

  ~KTRemoteConfig();

  // Takes the keys and defaults of `data` (kept weakly for ReloadData).
  void Configure(KTRemoteConfigDataBase* data);
  RemoteConfigDataFile GetValue(int32_t type) const;
  RemoteConfigDataFile GetValueForKey(const std::string& key) const;

  void FetchAndActivate();
  // Waits for a running fetch's file read (its activation still runs on the main thread).
  void WaitForFetch();
  bool HasActivatedFetch() const { return activated; }

  // Parses the file's text into key -> value text; false (with error) for a bad document.
  static bool ParseFile(const std::string& text, std::map<std::string, std::string>& out, std::string& error);

 private:
  void Activate(std::map<std::string, std::string> values);

  std::map<int32_t, std::string> keys;
  std::map<std::string, RemoteConfigDataFile> defaults;
  std::map<std::string, RemoteConfigDataFile> active;
  jw::Handle<KTRemoteConfigDataBase> data;
  bool activated = false;
  std::mutex fetchMutex;
  std::thread fetchThread;
};
