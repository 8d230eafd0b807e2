// Plain-text log at two levels. Lines go to stderr (or where a platform sends them instead) and,
// once SetLogFile is called, to a file too. Tests can capture lines with a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace jw {

enum class LogLevel { Info, Error };

struct Log {
  static void Info(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Extra receiver for every line (tests). Pass nullptr to remove.
  static void SetSink(std::function<void(LogLevel, std::string_view)> sink);
  // Also append to this file (empty path stops). Returns false when it cannot be opened.
  static bool SetLogFile(const std::string& path);
  // Silences stderr (benchmarks, fuzzers); sinks and the file still receive lines.
  static void SetQuiet(bool quiet);
  // Where lines go instead of stderr, at their level (the browser's console); nullptr: stderr.
  // Called under the log's lock: it must not log.
  static void SetWriter(std::function<void(LogLevel, std::string_view)> writer);
};

}  // namespace jw
