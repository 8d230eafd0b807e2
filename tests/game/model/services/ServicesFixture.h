// A fresh engine (and so a fresh game, its service facades on the local backends) with the
// main-thread queue installed, and a fresh preference store in a temporary folder, per test.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/KTCloudManager.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/model/services/RuntimeUtility.h"
#include "tests/support/EngineFixture.h"

namespace jw::test {

class ServicesFixture : public EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PreferenceStore::Current().Open(folder.Path()));
    RuntimeUtility::Install(engine);
  }
  void TearDown() override { PreferenceStore::Current().Close(); }
  // For a worker thread that answers in real time (the local advert network, the remote
  // configuration's file read): steps frames until `done` holds; false after
  // `timeoutSeconds` of waiting.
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
