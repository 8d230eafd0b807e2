/*
 * Writes an event as one JSON line and looks up its parameters by name; where a name repeats, the
 * JSON keeps the last value while Find returns the first.
 */
#include "game/model/services/AnalyticsEvent.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace jetwash {

std::string AnalyticsEvent::ToJsonLine() const {
  nlohmann::json params = nlohmann::json::object();
  for (const auto& p : parameters) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, double>) {
            // JSON has no NaN or infinity, so the key stays with null.
            if (std::isfinite(v)) params[p.name] = v;
            else params[p.name] = nullptr;
          } else {
            params[p.name] = v;
          }
        },
        p.value);
  }
  const jw::DateTime utc = time.ToUniversalTime();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.Year(), utc.Month(), utc.Day(),
                utc.Hour(), utc.Minute(), utc.Second(), utc.Millisecond());
  nlohmann::json line = {{"name", name}, {"parameters", std::move(params)}, {"time", stamp}};
  // Invalid UTF-8 becomes U+FFFD; the default handler would throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The pointer is into parameters, so changing that list can invalidate it.
const KTAnalyticsParameter::ValueType* AnalyticsEvent::Find(const std::string& parameter) const {
  for (const auto& p : parameters) {
    if (p.name == parameter) return &p.value;
  }
  return nullptr;
}

}  // namespace jetwash
