// The player's persistent key-value store: integer, float and text slots per key, held in
// memory and written to prefs.json in the data folder on Save (the game's "flush").
//
// Promises:
//  - Writes are seen by every later read at once; they reach the disk at the next Save (and on
//    destruction, if anything is unsaved).
//  - Save is atomic: the new file is written beside the old one, synced and renamed over it;
//    the previous good file is kept as prefs.json.bak. A crash at any point leaves either the
//    new or the last saved values readable.
//  - A damaged or unreadable prefs.json is never lost silently: one error line, the file is
//    moved aside (prefs.json.damaged-<time>) and the backup is loaded if it is good, else the
//    store starts empty.
//  - A failed Save logs an error (once while it keeps failing the same way), keeps every value
//    in memory and retries on the next Save; the file on disk keeps the last saved values.
//  - A file from a newer version of the game is read (one error line), and what this version
//    does not understand is written back unchanged (see PreferenceFile).
//  - Until Open is called the store lives in memory only and Save returns false.
// All members may be called from any thread; the game calls them from the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceFile.h"

namespace jw {

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.json";
  static constexpr const char* kBackupName = "prefs.json.bak";
  static constexpr const char* kTemporaryName = "prefs.json.tmp";

  PreferenceStore() = default;
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The process's store, the one the game's saved values use.
  static PreferenceStore& Current();

  // Points the store at `folder` (created when missing) and loads its file, replacing every
  // value in memory. Unsaved values of the previous folder are saved there first. Returns
  // false when the folder cannot be made; the store then keeps working in memory and Save
  // retries the folder.
  bool Open(const std::filesystem::path& folder);
  // Saves unsaved values, then forgets the folder and every value (memory only again).
  void Close();
  std::filesystem::path Folder() const;
  bool IsOpen() const;

  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes everything to disk now. True once the file on disk holds every value.
  bool Save();
  bool HasUnsavedChanges() const;

  // Test seam: makes Save stop dead at a point, as if the process died there.
  enum class CrashPoint { AfterTemporaryWritten, AfterBackupMoved };
  static void SetCrashPointForTests(std::optional<CrashPoint> point);

 private:
  bool LoadLocked();
  bool SaveLocked();
  bool MoveDamagedAsideLocked(const std::filesystem::path& file);
  void ReportNewerVersion(const std::filesystem::path& file) const;
  bool SaveFailed(const std::string& reason);

  mutable std::mutex mutex;
  std::filesystem::path folder;
  PreferenceMap values;
  bool dirty = false;
  bool damagedInPlace = false;  // a damaged prefs.json could not be moved aside yet
  int fileVersion = PreferenceFile::kVersion;  // of the file read; kept when writing it back
  std::string lastSaveError;  // the reason the last Save failed, empty after a good one
};

}  // namespace jw
