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
  // Inside a KTSave::FlushBatch the flush waits for the batch's end, and this returns true.
  static bool SaveAll();
};

namespace KTSave {

// While one lives, every flush asked for (SaveAll, the coin and gem setters, tool ownership)
// waits; the outermost batch's end makes one, if any was asked for. A purchase writes what was
// paid and what it bought inside one batch, so the file on disk has both or neither: a kill
// between two flushes would otherwise keep the payment and lose the purchase.
class FlushBatch {
 public:
  FlushBatch();
  ~FlushBatch();
  FlushBatch(const FlushBatch&) = delete;
  FlushBatch& operator=(const FlushBatch&) = delete;
};

}  // namespace KTSave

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
