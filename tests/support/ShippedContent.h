// The game's own content for tests: ctest sets JETWASH_SOURCE_DIR to the source tree; without
// it the content is looked for where the game itself looks. Header only: test_support does
// not link the game.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "game/model/levels/ContentDatabase.h"

namespace jw::test {

inline std::filesystem::path ShippedContentFolder() {
  const char* source = std::getenv("JETWASH_SOURCE_DIR");
  const auto folder = jetwash::ContentDatabase::FindContentFolder(source != nullptr ? std::filesystem::path(source) / "content"
                                                                            : std::filesystem::path());
  return folder.value_or(std::filesystem::path());
}

// Where the test programs of one build keep the content's reach answers and pictures (ctest
// names it), so every process but the first reads what the first one ray cast; empty: none.
inline std::filesystem::path ContentCacheFolder() {
  const char* cache = std::getenv("JETWASH_TEST_CACHE");
  return cache != nullptr ? std::filesystem::path(cache) : std::filesystem::path();
}

// Loaded once per test binary; empty (no levels) when the folder is missing or bad.
inline const jetwash::ContentDatabase& ShippedContent() {
  static const jetwash::ContentDatabase db = [] {
    jetwash::ContentDatabase d;
    d.SetCacheFolder(ContentCacheFolder());
    if (const auto folder = ShippedContentFolder(); !folder.empty()) d.Load(folder);
    return d;
  }();
  return db;
}

// The game's shared content, as the game loads it, with the tests' cache folder.
inline std::shared_ptr<const jetwash::ContentDatabase> SharedShippedContent() {
  jetwash::ContentDatabase::SetSharedCacheFolder(ContentCacheFolder());
  return jetwash::ContentDatabase::Shared();
}

}  // namespace jw::test
