/*
 * Turns each logging call into one AnalyticsEvent and passes it to the current backend. The named
 * calls only pick an event name and parameters, then go through LogEvent. The backend pointer is
 * the shared state, guarded by the mutex.
 */
#include "game/model/services/KTCloudAnalytics.h"

#include "game/model/services/LocalAnalyticsBackend.h"

using namespace jetwash;

void KTCloudAnalytics::LogEvent(const std::string& name, std::vector<KTAnalyticsParameter> parameters) {
  const AnalyticsEvent event{name, std::move(parameters), jw::DateTime::UtcNow()};
  // The local shared pointer keeps the backend alive during Record even if SetBackend replaces it
  // on another thread, and the mutex is not held while recording.
  if (const auto target = Backend()) target->Record(event);
}

void KTCloudAnalytics::LogSpendCurrency(const std::string& currency, int64_t amount) {
  LogEvent(kSpendCurrencyEvent, {{"virtual_currency_name", currency}, {"value", amount}});
}

void KTCloudAnalytics::LogEarnCurrency(const std::string& currency, int64_t amount) {
  LogEvent(kEarnCurrencyEvent, {{"virtual_currency_name", currency}, {"value", amount}});
}

void KTCloudAnalytics::LogPageView(const std::string& name) { LogEvent(kPageViewEvent, {{"page_name", name}}); }

void KTCloudAnalytics::LogPaidAdImpression(const std::string& adSource, const std::string& adUnitId,
                                           const std::string& currency, double value, int64_t valueMicros,
                                           int precision) {
  // `precision` is an int and is stored as int64_t, like `valuemicros`; `value` stays a double.
  LogEvent(kPaidAdImpressionEvent, {{"valuemicros", valueMicros},
                                    {"value", value},
                                    {"currency", currency},
                                    {"precision", precision},
                                    {"adunitid", adUnitId},
                                    {"network", adSource}});
}

void KTCloudAnalytics::SetBackend(std::shared_ptr<IAnalyticsBackend> newBackend) {
  std::lock_guard lock(mutex);
  backend = std::move(newBackend);
}

std::shared_ptr<IAnalyticsBackend> KTCloudAnalytics::Backend() const {
  std::lock_guard lock(mutex);
  // Created under the lock, so threads that log first at the same moment get the same backend.
  if (!backend) backend = std::make_shared<LocalAnalyticsBackend>();
  return backend;
}
