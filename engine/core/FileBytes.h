// Whole files in and out as bytes. Reading through fread in large blocks rather than stream
// iterators: on the web build the iterators' per-character calls cost more than the parse.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jw {

// The file's bytes; none when it is missing or cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes `bytes` to a temporary name beside `path`, then renames it over `path`, so a reader
// sees the old file or the new one, never half. False (and no temporary left) on any failure.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

}  // namespace jw
