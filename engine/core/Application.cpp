/*
 * Keeps the process's settings in one lazily built AppState and answers the static calls of
 * Application, SystemInfo and QualitySettings from it. Platform behaviour comes in through
 * std::function slots: a setter stores the handler, and the matching call uses it, or falls back
 * when the slot is empty. Links pass through a check and then an encoder before the opener sees
 * them. Files offered to the player go to the installed offerer or are written under the data
 * folder. Apart from the quit flag the state has no synchronisation of its own.
 */
#include "engine/core/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#else
#include <sys/sysinfo.h>
#endif
#include <sys/utsname.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace jw {
namespace {

struct AppState {
  int targetFrameRate = -1;
  bool neverSleep = false;
  // Atomic, unlike its neighbours, so a quit request may come from another thread than the one
  // polling it.
  std::atomic<bool> quitRequested{false};
  std::function<bool(const std::string&)> urlOpener;
  std::function<OfferedFile(const std::string&, const std::string&, std::string_view)> fileOfferer;
  std::string dataPath = ".";
  // Negative means not measured yet; SystemMemorySize fills it on first use.
  int memoryMb = -1;
  std::vector<std::string> qualityNames{"Low", "Medium", "High"};
  int qualityLevel = 2;
  int deviceQualityLevel = -1;
  std::function<void(int)> qualityListener;
  bool fullScreen = false;
  std::function<void(bool)> fullScreenHandler;
  Event<bool> fullScreenChanged;
};

// Built on the first call, so code that runs during static initialisation of another file can use
// it already.
AppState& State() {
  static AppState s;
  return s;
}

}  // namespace

bool IsOpenableLink(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "mailto:"}) {
    const size_t n = std::char_traits<char>::length(scheme);
    // The strict > refuses a bare scheme: "mailto:" has 7 characters, n is 7, and 7 > 7 fails. The
    // match is case-sensitive.
    if (url.size() > n && url.compare(0, n, scheme) == 0) {
      // No control characters: they have no place in a link and could confuse the handler.
      for (const char c : url) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there,
        // count as below 0x20 and be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
      }
      return true;
    }
  }
  return false;
}

std::string EncodeLinkForHandler(const std::string& url) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    // '%' is absent from this list, so existing escapes are not encoded a second time.
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' ||
        c == '|' || c == '}') {
      out += '%';
      // High four bits first, then the low four: '"' is 0x22 and becomes "%22".
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Application::NeverSleep() { return State().neverSleep; }
void Application::SetNeverSleep(bool never) { State().neverSleep = never; }
void Application::Quit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }

bool Application::OpenURL(const std::string& url) {
  // The check has to see the raw link: once encoded, a line break would be "%0A" and no longer be
  // found as a control character.
  if (!IsOpenableLink(url)) {
    Log::Error("OpenURL: refused a link that is not http, https or mailto");
    return false;
  }
  if (!State().urlOpener) {
    Log::Info("OpenURL: no link handler on this platform: " + url);
    return false;
  }
  return State().urlOpener(EncodeLinkForHandler(url));
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { State().urlOpener = std::move(opener); }

bool Application::FullScreen() { return State().fullScreen; }
void Application::SetFullScreen(bool fullScreen) {
  // Stored before the handler runs, so a backend that reports the same state back raises no event,
  // while one that reports a refusal differs from the stored value and does.
  State().fullScreen = fullScreen;
  if (State().fullScreenHandler) State().fullScreenHandler(fullScreen);
}
void Application::SetFullScreenHandler(std::function<void(bool)> handler) { State().fullScreenHandler = std::move(handler); }
void Application::ReportFullScreen(bool fullScreen) {
  if (State().fullScreen == fullScreen) return;
  State().fullScreen = fullScreen;
  State().fullScreenChanged.Invoke(fullScreen);
}
Event<bool>& Application::FullScreenChanged() { return State().fullScreenChanged; }

std::string SafeFileName(const std::string& name) {
  std::string out;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    // Works byte by byte, so a two-byte UTF-8 letter becomes "--". Separators turn into '-' too:
    // "../a b" becomes "..-a-b" here and "-a-b" once the leading dots are gone.
    out.push_back(plain ? c : '-');
  }
  while (!out.empty() && out.front() == '.') out.erase(out.begin());
  return out.empty() ? std::string("file") : out;
}

OfferedFile Application::OfferFile(const std::string& folder, const std::string& name, std::string_view bytes) {
  if (State().fileOfferer) return State().fileOfferer(folder, name, bytes);
  // The folder is reduced to a single path component here ("a/b" becomes "a-b"); the name is left
  // to WriteFileInto, which does the same to it. An installed offerer gets both unchanged.
  return WriteFileInto(std::filesystem::path(DataPath()) / SafeFileName(folder), name, bytes);
}

void Application::SetFileOfferer(std::function<OfferedFile(const std::string&, const std::string&, std::string_view)> offerer) {
  State().fileOfferer = std::move(offerer);
}

OfferedFile Application::WriteFileInto(const std::filesystem::path& folder, const std::string& name, std::string_view bytes) {
  OfferedFile result;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    result.error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return result;
  }
  const std::filesystem::path safe(SafeFileName(name));
  // Only the last extension is split off, so a second "a.tar.gz" becomes "a.tar-2.gz".
  const std::string stem = safe.stem().string(), extension = safe.extension().string();
  for (int n = 1; n <= 10000; ++n) {
    const std::filesystem::path path = folder / (n == 1 ? safe.string() : stem + "-" + std::to_string(n) + extension);
    // "x": made here or not at all, so a file that exists is never written over.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
      // Only a taken name is worth another try; other errors end the search and are reported.
      if (errno == EEXIST) continue;
      result.error = "cannot write " + path.string() + ": " + std::strerror(errno);
      return result;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved at once, because fclose may overwrite errno.
    const int writeErrno = errno;
    // Closing flushes buffered bytes, so a full disk may show up only here, after fwrite reported
    // success.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
      result.error = "cannot write " + path.string() + ": " + std::strerror(written ? errno : writeErrno);
      // Removes only what this call created, since the exclusive open succeeded. The error code
      // overload keeps a failed removal from throwing.
      std::filesystem::remove(path, ec);
      return result;
    }
    result.ok = true;
    result.where = path.string();
    return result;
  }
  result.error = "too many files named " + safe.string() + " in " + folder.string();
  return result;
}

std::string Application::ProductName() { return "Jetwash"; }
std::string Application::CompanyName() { return "Jetwash"; }
std::string Application::Version() { return "0.1.0"; }
std::string Application::DataPath() { return State().dataPath; }
void Application::SetDataPath(std::string path) { State().dataPath = std::move(path); }

int SystemInfo::SystemMemorySize() {
  if (State().memoryMb < 0) {
#ifdef __EMSCRIPTEN__
    // A page sees no device memory; what it may grow to is the nearest answer.
    State().memoryMb = static_cast<int>(emscripten_get_heap_max() / (1024 * 1024));
#else
    struct sysinfo info {};
    // Widened before multiplying, as the byte count may not fit a 32-bit unsigned long: 2097152
    // units of 4096 bytes give 8192 MB. A failed query stores 0, which is not negative and so is
    // not retried.
    State().memoryMb = sysinfo(&info) == 0
                           ? static_cast<int>(static_cast<unsigned long long>(info.totalram) * info.mem_unit / (1024 * 1024))
                           : 0;
#endif
  }
  return State().memoryMb;
}
void SystemInfo::SetSystemMemorySize(int megabytes) { State().memoryMb = megabytes; }

std::string SystemInfo::DeviceModel() { return "Desktop"; }

std::string SystemInfo::OperatingSystem() {
  struct utsname u {};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

const std::vector<std::string>& QualitySettings::Names() { return State().qualityNames; }
void QualitySettings::SetNames(std::vector<std::string> names) { State().qualityNames = std::move(names); }
int QualitySettings::GetQualityLevel() { return State().qualityLevel; }
// The second argument is ignored. An index outside the current names changes nothing; a valid one
// is stored before the listener runs, even when it equals the old level.
void QualitySettings::SetQualityLevel(int index, bool) {
  if (index < 0 || index >= static_cast<int>(State().qualityNames.size())) return;
  State().qualityLevel = index;
  if (State().qualityListener) State().qualityListener(index);
}
int QualitySettings::DeviceLevel() { return State().deviceQualityLevel; }
// Only records the level; the current one stays as it is and the listener is not called.
void QualitySettings::SetDeviceLevel(int index) { State().deviceQualityLevel = index; }
void QualitySettings::SetListener(std::function<void(int)> listener) { State().qualityListener = std::move(listener); }

}  // namespace jw
