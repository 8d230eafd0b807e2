// A fresh engine with the main-thread queue installed, a fresh preference store in a
// temporary folder and fresh service facades (local backends) for each test.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/KTSaveUtility.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/KTCloudManager.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/model/services/RuntimeUtility.h"
#include "tests/support/EngineFixture.h"

namespace jw::test {

class ServicesFixture : public EngineFixture {
 protected:
  void SetUp() override {
    ResetServices();
    ASSERT_TRUE(PreferenceStore::Current().Open(folder.Path()));
    KTSaveUtility::ResetKTSaveClasses();
    RuntimeUtility::Install(engine);
  }
  void TearDown() override {
    ResetServices();
    PreferenceStore::Current().Close();
    KTSaveUtility::ResetKTSaveClasses();
  }
  static void ResetServices() {
    KTAdvertManager::ResetForTests();
    KTConsentManagement::ResetForTests();
    KTCloudManager::ResetForTests();
    RuntimeUtility::ClearForTests();
  }
  // Steps frames until `done` holds (worker threads answer in real time); false on timeout.
  bool StepUntil(const std::function<bool()>& done, double timeoutSeconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      StepFrame();
    }
    return true;
  }

  TempFolder folder;
};

}  // namespace jw::test
