// Build step of the web page: loads the content once under node, with the same WebAssembly
// code the page runs, so the cache it leaves (reach answers, one file per object, and the
// records' icon pictures, one per picture) answers the page's own keys bit for bit. The page
// ships those files and so skips the visibility rays, which take seconds on one browser thread,
// and the icons' ray casting, half of what was left of its content load (the desktop keeps its
// own cache in the data folder instead). It also leaves the interface's built-in atlas
// (interface-icons.bin), which the page reads instead of drawing it.
//   node jetwash_reach_bake.js <content folder> <cache folder>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/ui/IconAtlas.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/ui/look/GameIcons.h"

using namespace jetwash;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: jetwash_reach_bake <content folder> <cache folder>\n");
    return 2;
  }
  const std::filesystem::path cache = argv[2];
  std::error_code error;
  std::filesystem::remove_all(cache, error);  // no stale answers for objects since changed
  std::filesystem::create_directories(cache, error);
  if (error) {
    std::fprintf(stderr, "jetwash_reach_bake: cannot make %s: %s\n", argv[2], error.message().c_str());
    return 1;
  }
  auto content = std::make_shared<ContentDatabase>();
  content->SetCacheFolder(cache);
  if (!content->Load(argv[1])) {
    std::fprintf(stderr, "%s\n", content->ErrorText().c_str());
    return 1;
  }
  if (!jw::IconAtlas(look::GameIcons()).Write(cache / "interface-icons.bin")) {
    std::fprintf(stderr, "jetwash_reach_bake: cannot write %s/interface-icons.bin\n", argv[2]);
    return 1;
  }
  return 0;
}
