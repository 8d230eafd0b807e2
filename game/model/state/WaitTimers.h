// Shared waits for timed sequences: created once, awaited by everyone, so waiting allocates
// nothing.  co_await WaitTimers::waitOneSecond;
#pragma once

#include "engine/core/Coroutine.h"

struct WaitTimers {
  static inline const jw::EndOfFrame waitForEndOfFrame{};
  static inline const jw::WaitForSeconds waitZeroPointTwoFiveSeconds{0.25f};
  static inline const jw::WaitForSeconds waitZeroFiveSeconds{0.5f};
  static inline const jw::WaitForSeconds waitZeroPointSevenFiveSeconds{0.75f};
  static inline const jw::WaitForSeconds waitOneSecond{1.0f};
  static inline const jw::WaitForSeconds waitOnePointFiveSeconds{1.5f};
  static inline const jw::WaitForSeconds waitTwoSeconds{2.0f};
  static inline const jw::WaitForSeconds waitThreeSeconds{3.0f};
  static inline const jw::WaitForSeconds waitFiveSeconds{5.0f};
};
