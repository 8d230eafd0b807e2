// The preference-file loader: any bytes as prefs.json (and as its backup) must load or be
// refused with one message, never crash; whatever parses must write back to an equal store.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("jetwash-fuzz-prefs-" + std::to_string(::getpid()));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  jw::Log::SetQuiet(true);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  jw::PreferenceMap parsed;
  std::string error;
  int version = 0;
  if (jw::PreferenceFile::Parse(text, parsed, error, &version)) {
    jw::PreferenceMap again;
    int versionAgain = 0;
    if (!jw::PreferenceFile::Parse(jw::PreferenceFile::Serialize(parsed, version), again, error, &versionAgain) ||
        !(again == parsed) || versionAgain != version) {
      std::abort();
    }
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }

  // The whole loader on disk: the bytes as the main file, and half of them as the backup.
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  std::filesystem::create_directories(Folder(), ec);
  std::ofstream(Folder() / jw::PreferenceStore::kFileName, std::ios::binary) << text;
  std::ofstream(Folder() / jw::PreferenceStore::kBackupName, std::ios::binary) << text.substr(0, size / 2);
  {
    jw::PreferenceStore store;
    store.Open(Folder());
    (void)store.GetInt("Coins", 160);
    (void)store.GetString("LevelUnlockString", "0");
    store.SetInt("Coins", 1);
    if (!store.Save()) std::abort();
  }
  jw::PreferenceStore reopened;
  reopened.Open(Folder());
  if (reopened.GetInt("Coins") != 1) std::abort();
  return 0;
}
