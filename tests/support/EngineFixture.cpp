/*
 * Creates and removes the scratch folder that a TempFolder owns for its lifetime, and flips bits
 * in stored files.
 */
#include "tests/support/EngineFixture.h"

#include <fstream>

#include <cstdlib>
#include <random>

namespace jw::test {

TempFolder::TempFolder() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("jetwash-test-" + std::to_string(rd()));
    // Returns false when the folder already exists, so a name clash draws another number instead
    // of sharing a folder.
    if (std::filesystem::create_directory(candidate)) {
      path = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::error_code ec;
  // Tests may leave read-only files or folders behind on purpose.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path, ec);
}

void FlipBits(const std::filesystem::path& file, std::streamoff at, unsigned char bits) {
  std::fstream s(file, std::ios::in | std::ios::out | std::ios::binary);
  s.seekg(at);
  char c = 0;
  s.get(c);
  // A stream needs a seek between reading and writing, and the read has moved past the byte.
  s.seekp(at);
  s.put(static_cast<char>(c ^ static_cast<char>(bits)));
}

}  // namespace jw::test
