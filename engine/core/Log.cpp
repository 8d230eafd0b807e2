/*
 * Sends each line to the writer or stderr, then to the file, then to the sink. One mutex guards
 * these shared settings and keeps lines from different threads whole. They are function-local
 * statics, so logging works even during static initialisation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace jw {
namespace {

std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
std::function<void(LogLevel, std::string_view)>& Sink() {
  static std::function<void(LogLevel, std::string_view)> s;
  return s;
}
FILE*& LogFile() {
  static FILE* f = nullptr;
  return f;
}
bool& Quiet() {
  static bool q = false;
  return q;
}
std::function<void(LogLevel, std::string_view)>& Writer() {
  static std::function<void(LogLevel, std::string_view)> w;
  return w;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  const char* tag = level == LogLevel::Error ? "error: " : "";
  std::function<void(LogLevel, std::string_view)> sink;
  {
    std::lock_guard<std::mutex> lock(LogMutex());
    // Quiet mutes the writer too; the writer gets the level instead of the "error: " tag.
    if (!Quiet() && Writer()) {
      Writer()(level, message);
    } else if (!Quiet()) {
      std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
    }
    if (LogFile() != nullptr) {
      std::fprintf(LogFile(), "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
      // Flushed per line, so a crash loses none already written.
      std::fflush(LogFile());
    }
    // Copied here and called after unlocking, so a sink may call Log without deadlocking; threads
    // can therefore run it concurrently.
    sink = Sink();
  }
  if (sink) sink(level, message);
}

void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) {
  std::lock_guard<std::mutex> lock(LogMutex());
  Sink() = std::move(sink);
}

bool Log::SetLogFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(LogMutex());
  // The old file closes first, so a failed open leaves file logging off.
  if (LogFile() != nullptr) {
    std::fclose(LogFile());
    LogFile() = nullptr;
  }
  if (path.empty()) return true;
  LogFile() = std::fopen(path.c_str(), "a");
  return LogFile() != nullptr;
}

void Log::SetWriter(std::function<void(LogLevel, std::string_view)> writer) {
  std::lock_guard<std::mutex> lock(LogMutex());
  Writer() = std::move(writer);
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard<std::mutex> lock(LogMutex());
  Quiet() = quiet;
}

}  // namespace jw
