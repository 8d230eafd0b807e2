// Test fixture: a fresh engine per test, stepped by hand with a chosen frame delta.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace jw::test {

class EngineFixture : public ::testing::Test {
 protected:
  Engine engine;

  void StepFrames(int count, double delta = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) engine.RunFrame(delta);
  }
  void StepFrame(double delta = 1.0 / 60.0) { engine.RunFrame(delta); }
};

// A fresh, empty folder removed at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path; }
  std::string File(const std::string& name) const { return (path / name).string(); }

 private:
  std::filesystem::path path;
};

// Damages a stored file in place: the byte at `at` xor `bits` (tests of files that must be
// refused, not trusted).
void FlipBits(const std::filesystem::path& file, std::streamoff at, unsigned char bits);

}  // namespace jw::test
