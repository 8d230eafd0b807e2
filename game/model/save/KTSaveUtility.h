// The reset broadcast every saved value listens to, and the flush of the preference store.
// ResetKTSaveClasses makes every live saved value read the store again on its next read.
// Saved values subscribe for as long as they live (they leave on destruction), so short-lived
// handles such as a tool-ownership query are freed with no trace. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Event.h"

class KTSaveUtility {
 public:
  static jw::ListenerId SubscribeResetIsLoaded(std::function<void()> listener);
  static void UnsubscribeResetIsLoaded(jw::ListenerId id);
  static size_t ResetIsLoadedCount();

  static void ResetKTSaveClasses();
  // Flushes the preference store to disk; false when the write failed (already logged).
  static bool SaveAll();
};

// Raised to the caller when a stored text cannot be turned into the value's type (a piece of
// an array that is not a number, a date that does not exist, class JSON that does not fit).
// The saved value stays unloaded, so the next read tries again.
class KTSaveFormatError : public std::runtime_error {
 public:
  KTSaveFormatError(const std::string& key, const std::string& what)
      : std::runtime_error("saved value \"" + key + "\": " + what) {}
};

// The `isLoaded` field of every saved value: a bool that the reset broadcast clears. It keeps
// its own subscription, so copies of a saved value are reset too and destruction unsubscribes.
class KTSaveLoadFlag {
 public:
  KTSaveLoadFlag() { Link(); }
  KTSaveLoadFlag(const KTSaveLoadFlag& other) : loaded(other.loaded) { Link(); }
  KTSaveLoadFlag& operator=(const KTSaveLoadFlag& other) {
    loaded = other.loaded;
    return *this;
  }
  ~KTSaveLoadFlag() { KTSaveUtility::UnsubscribeResetIsLoaded(id); }

  KTSaveLoadFlag& operator=(bool value) {
    loaded = value;
    return *this;
  }
  operator bool() const { return loaded; }

 private:
  void Link() {
    id = KTSaveUtility::SubscribeResetIsLoaded([this] { loaded = false; });
  }

  bool loaded = false;
  jw::ListenerId id = 0;
};
