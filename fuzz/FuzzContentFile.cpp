// The content loader: any bytes as one of the authored files (levels, tools, characters or an
// object recipe, picked by the first byte) load or are refused with messages that name the
// file; never a crash, never a database left half-loaded. The target tests the reader and
// the validation, so the loader casts no reach rays and draws no icons (SetCheckOnly): under
// the sanitizers those take minutes for the shipped content without a cache, so every input
// that loads would time out.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/model/levels/ContentDatabase.h"

using namespace jetwash;

namespace fs = std::filesystem;

namespace {

// A private copy of the game's content, and the files an input may replace.
struct Fixture {
  fs::path folder;
  std::vector<fs::path> targets;
  std::vector<std::string> originals;

  Fixture() {
    folder = fs::temp_directory_path() / ("jetwash-fuzz-content-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(fs::path(JETWASH_SOURCE_DIR) / "content", folder, fs::copy_options::recursive);
    targets = {folder / "levels.json", folder / "tools.json", folder / "characters.json"};
    for (const auto& entry : fs::directory_iterator(folder / "objects")) {
      if (entry.path().extension() == ".json") {
        targets.push_back(entry.path());
        break;
      }
    }
    for (const auto& t : targets) {
      std::ifstream in(t, std::ios::binary);
      originals.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
};

void Write(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  jw::Log::SetQuiet(true);
  if (size == 0) return 0;
  const size_t which = data[0] % fixture.targets.size();
  const fs::path& target = fixture.targets[which];
  Write(target, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  ContentDatabase content;
  content.SetCheckOnly(true);
  const bool ok = content.Load(fixture.folder);
  Write(target, fixture.originals[which]);
  if (ok != content.Loaded()) std::abort();
  if (!ok) {
    if (content.Errors().empty()) std::abort();  // a refusal always says why
    if (!content.Levels().levelList.empty() || !content.Tools().toolCategoryDataList.empty()) std::abort();
    for (const auto& e : content.Errors()) {
      if (e.find(fixture.folder.string()) == std::string::npos && e.find(".json") == std::string::npos) std::abort();
    }
  }
  return 0;
}
