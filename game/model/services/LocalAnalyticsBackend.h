// Analytics for this build: every event is appended as one JSON line to analytics.jsonl in
// the data folder (the folder the preference store is open in). With no folder open the
// events are dropped. Thread-safe; a failed write is not retried, and an unwritable file is
// reported with one error line (then again only after a write has worked in between), so a
// read-only or full disk does not flood the log on every coin.
#pragma once

#include <filesystem>
#include <mutex>

#include "game/model/services/AnalyticsEvent.h"

namespace jetwash {

class LocalAnalyticsBackend : public IAnalyticsBackend {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // An empty folder means "the preference store's folder at the time of each event".
  explicit LocalAnalyticsBackend(std::filesystem::path folder = {}) : folder(std::move(folder)) {}
  void Record(const AnalyticsEvent& event) override;

 private:
  std::mutex mutex;
  std::filesystem::path folder;
  bool failing = false;  // the last write failed and was reported
};

}  // namespace jetwash
