/*
 * Copies the in-memory save folder to IndexedDB, on request or after each preference save, with
 * the copy's state kept on the page's Module object.
 */
#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include "engine/prefs/PreferenceStore.h"

namespace jw {
namespace {

EM_JS(void, jw_web_persist, (), {
  var s = Module.jetwashStorage || (Module.jetwashStorage = {running: false, again: false, done: 0});
  if (s.running) {
    // Several requests during one copy fold into a single further copy, which picks up all their
    // changes.
    s.again = true;
    return;
  }
  var run = function () {
    s.running = true;
    s.again = false;
    FS.syncfs(false, function (error) {
      s.running = false;
      if (error) console.warn("Jetwash: progress not written to browser storage (" + error + "); retrying at the next save");
      else s.done++;
      // Runs after a failure too, but only if another request came in meanwhile.
      if (s.again) run();
    });
  };
  run();
});

EM_JS(int, jw_web_persisted_count, (), {
  return Module.jetwashStorage ? Module.jetwashStorage.done : 0;
});

}  // namespace

void WebStorage::Persist() { jw_web_persist(); }

int WebStorage::PersistedCount() { return jw_web_persisted_count(); }

void WebStorage::PersistAfterEverySave() {
  PreferenceStore::SetSavedListener([] { Persist(); });
}

}  // namespace jw
