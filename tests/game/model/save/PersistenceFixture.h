// A fresh preference store in a temporary folder, with every saved value forgetting what it
// cached, for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveUtility.h"
#include "tests/support/EngineFixture.h"

namespace jw::test {

class PersistenceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Store().Open(folder.Path()));
    KTSaveUtility::ResetKTSaveClasses();
  }
  void TearDown() override {
    Store().Close();  // back to memory only before the folder goes
    KTSaveUtility::ResetKTSaveClasses();
  }
  static PreferenceStore& Store() { return PreferenceStore::Current(); }
  // A second process's view of the folder (what is on disk now).
  PreferenceMap OnDisk() const {
    PreferenceMap out;
    std::string error;
    std::ifstream in(folder.Path() / PreferenceStore::kFileName);
    std::ostringstream text;
    text << in.rdbuf();
    PreferenceFile::Parse(text.str(), out, error);
    return out;
  }

  TempFolder folder;
};

// Sets the device's time zone (POSIX form, no zone database needed) for one scope.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved = old, hadOld = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (hadOld) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved;
  bool hadOld = false;
};

}  // namespace jw::test
