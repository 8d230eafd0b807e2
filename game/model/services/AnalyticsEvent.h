// One analytics event as the backends receive it, and the backend interface. Backends may be
// called from any thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/model/services/KTAnalyticsParameter.h"

namespace jetwash {

struct AnalyticsEvent {
  std::string name;
  std::vector<KTAnalyticsParameter> parameters;
  jw::DateTime time;  // UTC

  // {"name":"...","parameters":{...},"time":"2024-03-05T07:08:09.123Z"} on one line.
  std::string ToJsonLine() const;
  // The parameter's value, or nullptr.
  const KTAnalyticsParameter::ValueType* Find(const std::string& parameter) const;
};

class IAnalyticsBackend {
 public:
  virtual ~IAnalyticsBackend() = default;
  virtual void Record(const AnalyticsEvent& event) = 0;
};

}  // namespace jetwash
