// Build platform flags, fixed per build. This desktop build is neither editor, Android nor iOS.
// Tests reach the phone branches through ScopedPlatformOverride.
#pragma once

class GameConstants {
 public:
  static bool IsEditor() { return Flags().isEditor; }
  static bool IsAndroid() { return Flags().isAndroid; }
  static bool IsIos() { return Flags().isIos; }

  struct PlatformFlags {
    bool isEditor = false;
    bool isAndroid = false;
    bool isIos = false;
  };

  // Test-only: pretends to be another build for the lifetime of the object.
  class ScopedPlatformOverride {
   public:
    explicit ScopedPlatformOverride(PlatformFlags flags) : saved(Flags()) { Flags() = flags; }
    ~ScopedPlatformOverride() { Flags() = saved; }
    ScopedPlatformOverride(const ScopedPlatformOverride&) = delete;
    ScopedPlatformOverride& operator=(const ScopedPlatformOverride&) = delete;

   private:
    PlatformFlags saved;
  };
  static constexpr PlatformFlags Android() { return {false, true, false}; }

 private:
  static PlatformFlags& Flags() {
    static PlatformFlags flags{};
    return flags;
  }
};
