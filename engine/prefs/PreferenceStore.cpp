/*
 * Keeps preference values in memory and exchanges them with one JSON file in a chosen folder,
 * falling back to a backup when that file is unusable. Setters change only memory and raise
 * `dirty`; a save turns the whole map into text, syncs it to a temporary file and renames that
 * into place. Public calls on a store take its one non-recursive mutex and hand over to the Locked
 * helpers, which expect it to be held and must not call the public members. The crash point and
 * saved listener are shared by every store in the process.
 */
#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace jw {
namespace fs = std::filesystem;
namespace {

std::optional<PreferenceStore::CrashPoint>& CrashPointForTests() {
  static std::optional<PreferenceStore::CrashPoint> point;
  return point;
}

bool CrashesAt(PreferenceStore::CrashPoint point) { return CrashPointForTests() == point; }

std::function<void()>& SavedListener() {
  static std::function<void()> listener;
  return listener;
}

std::string ErrnoText() { return std::strerror(errno); }

// Reads the whole file; false (with a reason) when it cannot be read.
bool ReadFile(const fs::path& path, std::string& out, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = "it is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read (" + ErrnoText() + ")";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = "read failed";
    return false;
  }
  out = buffer.str();
  return true;
}

bool LoadFile(const fs::path& path, PreferenceMap& out, std::string& error, int& version) {
  std::string text;
  return ReadFile(path, text, error) && PreferenceFile::Parse(text, out, error, &version);
}

// The text counts as written only once write, fsync and close have all succeeded. SaveLocked
// renames the file into place only then, so a half-written file never gets the real name. O_TRUNC
// drops what an interrupted save left behind.
bool WriteAndSync(const fs::path& path, const std::string& text, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + path.string() + " (" + ErrnoText() + ")";
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text: of 10000 bytes it may accept 4096, then `done` is 4096
    // and the next round offers the other 5904. EINTR repeats the same range.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot write " + path.string() + " (" + ErrnoText() + ")";
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    // The reason is built before close, which may change errno.
    error = "cannot sync " + path.string() + " (" + ErrnoText() + ")";
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = "cannot close " + path.string() + " (" + ErrnoText() + ")";
    return false;
  }
  return true;
}

// Makes the renames in a folder durable.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The stamp has 16 characters, so it fits the buffer, and resolves only to a second;
// MoveDamagedAsideLocked numbers names that clash.
std::string UtcStamp() {
  const time_t now = ::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

}  // namespace

PreferenceStore::~PreferenceStore() {
  std::lock_guard lock(mutex);
  if (dirty && !folder.empty()) SaveLocked();
}

PreferenceStore& PreferenceStore::Current() {
  static PreferenceStore store;
  return store;
}

void PreferenceStore::SetCrashPointForTests(std::optional<CrashPoint> point) { CrashPointForTests() = point; }

void PreferenceStore::SetSavedListener(std::function<void()> listener) { SavedListener() = std::move(listener); }

bool PreferenceStore::Open(const fs::path& newFolder) {
  std::lock_guard lock(mutex);
  std::error_code ec;
  // This must run before `folder` changes, as SaveLocked writes to the current one. A previous
  // folder that has vanished is skipped, because SaveLocked would create it again.
  if (dirty && !folder.empty() && fs::is_directory(folder, ec)) SaveLocked();
  folder = newFolder;
  values.clear();
  dirty = false;
  // Left set, this would make the next save move a healthy file in the new folder aside as
  // damaged.
  damagedInPlace = false;
  fileVersion = PreferenceFile::kVersion;
  lastSaveError.clear();
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    Log::Error("Preferences: cannot use the data folder " + folder.string() + "; keeping values in memory");
    return false;
  }
  LoadLocked();
  return true;
}

void PreferenceStore::Close() {
  std::lock_guard lock(mutex);
  if (dirty && !folder.empty()) SaveLocked();
  folder.clear();
  values.clear();
  dirty = false;
  damagedInPlace = false;
  fileVersion = PreferenceFile::kVersion;
  lastSaveError.clear();
}

bool PreferenceStore::LoadLocked() {
  const fs::path main = folder / kFileName;
  const fs::path backup = folder / kBackupName;
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and is handled as
  // an unreadable file, not as a fresh install.
  const bool hasMain = fs::exists(fs::symlink_status(main, ec));
  const bool hasBackup = fs::exists(fs::symlink_status(backup, ec));
  if (!hasMain && !hasBackup) return true;  // fresh install

  std::string error;
  if (hasMain && LoadFile(main, values, error, fileVersion)) {
    ReportNewerVersion(main);
    return true;
  }

  std::string message;
  if (hasMain) {
    message = "Preferences: " + main.string() + " is damaged (" + error + ")";
    if (!MoveDamagedAsideLocked(main)) damagedInPlace = true;
  } else {
    message = "Preferences: " + main.string() + " is missing after an interrupted save";
  }
  std::string backupError = "no backup";
  if (hasBackup && LoadFile(backup, values, backupError, fileVersion)) {
    // Rewrite the main file from the backup at the next save.
    dirty = true;
    // Once the damaged main file has left its name, the next save has nothing to link and leaves
    // this good backup alone.
    Log::Error(message + "; loaded the backup " + backup.string());
    return true;
  }
  values.clear();
  if (hasBackup) MoveDamagedAsideLocked(backup);
  Log::Error(message + (hasBackup ? "; backup unusable too (" + backupError + ")" : std::string("; no backup")) +
             "; starting with empty preferences");
  return false;
}

void PreferenceStore::ReportNewerVersion(const fs::path& file) const {
  if (fileVersion <= PreferenceFile::kVersion) return;
  Log::Error("Preferences: " + file.string() + " was written by a newer version of the game (file version " +
             std::to_string(fileVersion) + "); using the values this version knows and keeping the rest unchanged");
}

// Tries the stamped name first, then adds -1, -2 and so on until one is free, because rename would
// replace an earlier damaged file with the same stamp.
bool PreferenceStore::MoveDamagedAsideLocked(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  std::error_code ec;
  fs::path aside = base;
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) {
    Log::Error("Preferences: cannot move " + file.string() + " aside (" + ec.message() + ")");
    return false;
  }
  return true;
}

bool PreferenceStore::Save() {
  std::lock_guard lock(mutex);
  return SaveLocked();
}

bool PreferenceStore::SaveLocked() {
  if (folder.empty()) return false;
  const fs::path main = folder / kFileName;
  const fs::path backup = folder / kBackupName;
  const fs::path temporary = folder / kTemporaryName;
  std::error_code ec;
  // A clean store still writes when prefs.json has gone missing or a damaged one is waiting to be
  // moved; otherwise there is nothing to do and the listener is not called.
  if (!dirty && !damagedInPlace && fs::is_regular_file(main, ec)) return true;

  fs::create_directories(folder, ec);
  // This comes before the backup step, which would otherwise delete the good backup and keep the
  // damaged file in its place.
  if (damagedInPlace) {
    if (!MoveDamagedAsideLocked(main)) return SaveFailed("not saving over the damaged " + main.string());
    damagedInPlace = false;
  }
  std::string error;
  if (!WriteAndSync(temporary, PreferenceFile::Serialize(values, fileVersion), error)) {
    fs::remove(temporary, ec);
    return SaveFailed(error);
  }
  if (CrashesAt(CrashPoint::AfterTemporaryWritten)) return false;
  // The last good file stays as the backup: a second name for it (a hard link) where the file
  // system has them, else a copy. prefs.json itself is only ever replaced by one rename, so it
  // never goes missing, whenever the process dies.
  if (fs::exists(fs::symlink_status(main, ec))) {
    // link fails when the name exists, so the old backup goes first. Until the rename below, the
    // main file still holds the last saved values, so this gap loses nothing.
    fs::remove(backup, ec);
    if (::link(main.c_str(), backup.c_str()) != 0) {
      fs::copy_file(main, backup, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        fs::remove(temporary, ec);
        return SaveFailed("cannot keep the backup " + backup.string() + " (" + ec.message() + ")");
      }
    }
  }
  if (CrashesAt(CrashPoint::AfterBackupMoved)) return false;
  fs::rename(temporary, main, ec);
  if (ec) {
    // Copied first because remove reuses `ec`.
    const std::string reason = ec.message();
    fs::remove(temporary, ec);
    return SaveFailed("cannot replace " + main.string() + " (" + reason + ")");
  }
  SyncFolder(folder);
  dirty = false;
  if (!lastSaveError.empty()) Log::Info("Preferences: saved again to " + main.string());
  lastSaveError.clear();
  // The mutex is still held here, so a listener that calls this store's locking members would
  // deadlock.
  if (SavedListener()) SavedListener()();
  return true;
}

bool PreferenceStore::SaveFailed(const std::string& reason) {
  // A read-only folder or a full disk fails every flush the same way: say it once.
  if (reason != lastSaveError) Log::Error("Preferences: save failed, values kept in memory: " + reason);
  lastSaveError = reason;
  return false;
}

fs::path PreferenceStore::Folder() const {
  std::lock_guard lock(mutex);
  return folder;
}

bool PreferenceStore::IsOpen() const {
  std::lock_guard lock(mutex);
  return !folder.empty();
}

bool PreferenceStore::HasUnsavedChanges() const {
  std::lock_guard lock(mutex);
  return dirty;
}

// Slots do not convert: a key holding only the float 0.5 gives the fallback here, just as a
// missing key does.
int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
  std::lock_guard lock(mutex);
  const auto it = values.find(key);
  return it != values.end() && it->second.intValue ? *it->second.intValue : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(mutex);
  const auto it = values.find(key);
  return it != values.end() && it->second.floatValue ? *it->second.floatValue : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(mutex);
  const auto it = values.find(key);
  return it != values.end() && it->second.textValue ? *it->second.textValue : std::string(fallback);
}

// Writing back the value a slot already holds leaves nothing to save: the game rewrites its
// settings on start, and a save is a synced file on the main thread.
void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex);
  // For a new key this creates an entry with an empty slot, which equals no value, so even storing
  // 0 there is recorded as a change.
  std::optional<int32_t>& slot = values[std::string(key)].intValue;
  if (slot == value) return;
  slot = value;
  dirty = true;
}

// The byte comparison also lets a NaN match itself, where == would mark the store dirty on each
// rewrite.
void PreferenceStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex);
  std::optional<float>& slot = values[std::string(key)].floatValue;
  // Bit for bit, so -0 over 0 is still written.
  if (slot && std::memcmp(&*slot, &value, sizeof value) == 0) return;
  slot = value;
  dirty = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex);
  std::optional<std::string>& slot = values[std::string(key)].textValue;
  if (slot && std::string_view(*slot) == value) return;
  slot = std::string(value);
  dirty = true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex);
  return values.find(key) != values.end();
}

// Removes every slot of the key, those of a newer version included; a missing key leaves nothing
// to save.
void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex);
  const auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  dirty = true;
}

// `fileVersion` stays, so the emptied file is written under the version it was read with.
void PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex);
  values.clear();
  dirty = true;
}

}  // namespace jw
