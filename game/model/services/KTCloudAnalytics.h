// The analytics facade the game logs through (KTCloudManager::Analytics()). Every call builds
// one event stamped with the current UTC time and hands it to the installed backend (the
// local analytics.jsonl writer unless a test installed another). Callable from any thread;
// logging never fails the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/model/services/AnalyticsEvent.h"

class KTCloudAnalytics {
 public:
  // Event names of the calls that fix no name of their own.
  static constexpr const char* kPageViewEvent = "page_view";
  static constexpr const char* kSpendCurrencyEvent = "spend_virtual_currency";
  static constexpr const char* kEarnCurrencyEvent = "earn_virtual_currency";
  static constexpr const char* kPaidAdImpressionEvent = "paid_ad_impression";

  void LogEvent(const std::string& name, std::vector<KTAnalyticsParameter> parameters = {});
  // "virtual_currency_name" = currency, "value" = amount.
  void LogSpendCurrency(const std::string& currency, int64_t amount);
  void LogEarnCurrency(const std::string& currency, int64_t amount);
  // "page_name" = name.
  void LogPageView(const std::string& name);
  void LogPaidAdImpression(const std::string& adSource, const std::string& adUnitId, const std::string& currency,
                           double value, int64_t valueMicros, int precision);

  // nullptr restores the local backend.
  void SetBackend(std::shared_ptr<jetwash::IAnalyticsBackend> backend);
  std::shared_ptr<jetwash::IAnalyticsBackend> Backend() const;

 private:
  mutable std::mutex mutex;
  mutable std::shared_ptr<jetwash::IAnalyticsBackend> backend;
};
