// Process-wide application settings and device facts the game asks the platform for: target
// frame rate, screen sleep, quit, links, product and device information, quality levels.
// The platform backend installs the real answers; tests set them directly.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace jw {

// Links the system handler may open: http, https and mailto with something after the scheme,
// and no control characters.
bool IsOpenableLink(const std::string& url);
// The link as the handler gets it: spaces, bytes outside ASCII (UTF-8 text) and the other
// characters a URL may not hold raw are percent-encoded, so "https://x/a b/ü" arrives as
// "https://x/a%20b/%C3%BC"; what is already encoded stays as it is.
std::string EncodeLinkForHandler(const std::string& url);

// `name` with every character but letters, digits, '.', '-' and '_' turned into '-' (and no
// leading dot), so it names a file in the folder it is meant for and nowhere else; "file"
// when nothing is left.
std::string SafeFileName(const std::string& name);

// What became of a file offered to the player.
struct OfferedFile {
  bool ok = false;
  std::string where;  // the file written (its path), or the download's name
  std::string error;  // why not, in words for the player
};

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, Editor };

struct Application {
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);  // <= 0: as fast as the device allows
  static bool NeverSleep();
  static void SetNeverSleep(bool never);
  static void Quit();
  static bool IsQuitRequested();
  static void ClearQuitRequest();
  // Only http, https and mailto links are handed on (encoded, EncodeLinkForHandler); returns
  // false for anything else.
  static bool OpenURL(const std::string& url);
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  // Full screen (the desktop's size) or a window; a backend without windows only remembers it.
  // The window backend records how it opened, then installs its handler. SetFullScreen asks
  // for it; a backend whose full screen may change without being asked (the browser: Escape,
  // a refused request) reports the real state, which FullScreenChanged announces.
  static bool FullScreen();
  static void SetFullScreen(bool fullScreen);
  static void SetFullScreenHandler(std::function<void(bool)> handler);
  static void ReportFullScreen(bool fullScreen);
  static Event<bool>& FullScreenChanged();

  // Hands a finished file to the player: the browser offers it as a download named `name`;
  // elsewhere it is written into the data folder's `folder` (WriteFileInto). Never throws.
  static OfferedFile OfferFile(const std::string& folder, const std::string& name, std::string_view bytes);
  // A backend's own way of offering files (the browser's download); none: WriteFileInto.
  static void SetFileOfferer(std::function<OfferedFile(const std::string& folder, const std::string& name, std::string_view bytes)> offerer);
  // Writes `bytes` as a new file in `folder` (made when missing) under SafeFileName(`name`),
  // or, when that name is taken, "stem-2.ext", "stem-3.ext" ...: never over a file. A failed
  // write (a full disk, a read-only folder) leaves no partial file and says why.
  static OfferedFile WriteFileInto(const std::filesystem::path& folder, const std::string& name, std::string_view bytes);

  static std::string ProductName();
  static std::string CompanyName();
  static std::string Version();
  static std::string DataPath();  // the data folder (preferences, analytics, logs)
  static void SetDataPath(std::string path);
};

struct SystemInfo {
  static int SystemMemorySize();  // megabytes
  static void SetSystemMemorySize(int megabytes);
  static std::string DeviceModel();
  static std::string OperatingSystem();
};

// Named quality levels; the renderer listens for changes.
struct QualitySettings {
  static const std::vector<std::string>& Names();
  static void SetNames(std::vector<std::string> names);
  static int GetQualityLevel();
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static void SetListener(std::function<void(int)> listener);
  // The level a front-end picked for this device (DeviceQuality), -1 when it picked none: the
  // first choice for a player who has not made one.
  static int DeviceLevel();
  static void SetDeviceLevel(int index);
};

}  // namespace jw
