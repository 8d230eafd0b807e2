// The player's data in the browser: kFolder is an IndexedDB-backed folder (emscripten's IDBFS).
// WebStorage.pre.js mounts it and loads what IndexedDB holds before main() runs, so the
// preference store opens it like any folder and keeps its own guarantees (temporary file,
// rename, backup) inside it. Persist() copies the folder's changes to IndexedDB in one
// transaction, so a closed tab leaves either the state before or after a save, never a mix;
// a save counts as flushed once that transaction is done (PersistedCount() rises).
#pragma once

namespace jw {

struct WebStorage {
  static constexpr const char* kFolder = "/save";
  // Queues a copy to IndexedDB; copies never overlap (one asked for during another runs after).
  static void Persist();
  static int PersistedCount();
  // Persists after every successful save of the preference store.
  static void PersistAfterEverySave();
};

}  // namespace jw
