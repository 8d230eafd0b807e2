#include "engine/core/FileBytes.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>

namespace jw {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::error_code ec;
  const auto expected = std::filesystem::file_size(path, ec);
  std::string out;
  // Sized from the file system when it knows; files that grow or report no size still read whole.
  size_t block = ec ? 1u << 16 : static_cast<size_t>(expected) + 1;
  for (;;) {
    const size_t at = out.size();
    out.resize(at + block);
    const size_t got = std::fread(out.data() + at, 1, block, file.get());
    out.resize(at + got);
    if (got < block) break;
    block = 1u << 16;
  }
  if (std::ferror(file.get())) return std::nullopt;
  return out;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
  // Unique per process and call: threads writing the same file never share a temporary.
  static std::atomic<unsigned> serial{0};
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  std::error_code ec;
  {
    File file(std::fopen(temp.c_str(), "wb"));
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    if (std::fclose(file.release()) != 0 || !written) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace jw
