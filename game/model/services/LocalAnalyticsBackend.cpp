/*
 * Appends each event as one line to a file, holding a lock so that lines from different threads do
 * not mix.
 */
#include "game/model/services/LocalAnalyticsBackend.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace jetwash {

void LocalAnalyticsBackend::Record(const AnalyticsEvent& event) {
  const std::filesystem::path target = folder.empty() ? jw::PreferenceStore::Current().Folder() : folder;
  if (target.empty()) return;
  const std::string line = event.ToJsonLine() + "\n";
  std::lock_guard lock(mutex);
  const std::filesystem::path path = target / kFileName;
  FILE* file = std::fopen(path.c_str(), "ab");
  bool ok = file != nullptr && std::fwrite(line.data(), 1, line.size(), file) == line.size();
  // Writes are buffered, so a full disk may show up only when closing flushes them.
  if (file != nullptr && std::fclose(file) != 0) ok = false;
  if (!ok && !failing) {
    jw::Log::Error("Analytics: cannot append to " + path.string() + "; events are lost until it can be written");
  }
  failing = !ok;
}

}  // namespace jetwash
