// Mounts the player's IndexedDB folder and loads it before main() (see WebStorage.h).
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("jetwash-save");
  FS.syncfs(true, function (error) {
    if (error) console.warn("Jetwash: saved progress could not be read (" + error + "); starting fresh");
    removeRunDependency("jetwash-save");
  });
});
