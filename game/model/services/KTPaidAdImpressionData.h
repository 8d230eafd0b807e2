// What one shown advert earned, as the advert network reports it.
#pragma once

#include <cstdint>
#include <string>

struct KTPaidAdImpressionData {
  int precision = 0;  // 0 unknown, 1 estimated, 2 publisher-defined, 3 exact
  int64_t valueMicros = 0;
  double value = 0.0;
  std::string currency;
  std::string adUnitId;
  std::string adSource;
};
