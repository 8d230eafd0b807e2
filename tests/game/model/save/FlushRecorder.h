// Every prefs.json the store writes, read back as the next start would read it right after
// that save: what a kill at any moment after the save leaves the player. One per test at most
// (it holds the store's saved listener for its life).
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace jw::test {

// The prefs.json in `folder` as a second process reads it now (empty when there is none).
inline PreferenceMap ReadSavedFile(const std::filesystem::path& folder) {
  std::ifstream in(folder / PreferenceStore::kFileName);
  std::ostringstream text;
  text << in.rdbuf();
  PreferenceMap out;
  std::string error;
  PreferenceFile::Parse(text.str(), out, error);
  return out;
}

class FlushRecorder {
 public:
  explicit FlushRecorder(std::filesystem::path folder) : folder(std::move(folder)) {
    // Runs under the store's lock: reads the file, never the store.
    PreferenceStore::SetSavedListener([this] { files.push_back(ReadSavedFile(this->folder)); });
  }
  ~FlushRecorder() { PreferenceStore::SetSavedListener(nullptr); }
  FlushRecorder(const FlushRecorder&) = delete;
  FlushRecorder& operator=(const FlushRecorder&) = delete;

  const std::vector<PreferenceMap>& Files() const { return files; }
  void Clear() { files.clear(); }

  // The integer slot of `key` in a written file, if it holds one.
  static std::optional<int32_t> Int(const PreferenceMap& written, const std::string& key) {
    const auto it = written.find(key);
    return it != written.end() ? it->second.intValue : std::nullopt;
  }
  static std::optional<std::string> Text(const PreferenceMap& written, const std::string& key) {
    const auto it = written.find(key);
    return it != written.end() ? it->second.textValue : std::nullopt;
  }

 private:
  std::filesystem::path folder;
  std::vector<PreferenceMap> files;
};

}  // namespace jw::test
