// The base the remote-configuration service knows the game's value list by: the service reads
// the keys and defaults at Create and calls ReloadData after fresh values were activated.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/model/services/RemoteConfigDataFile.h"

// Key text to default value, in the list's order.
using KTRemoteConfigDefaults = std::vector<std::pair<std::string, KTRemoteConfigValue>>;

class KTRemoteConfigDataBase : public jw::Component {
 public:
  virtual const std::map<int32_t, std::string>& ConfigKeys() const = 0;
  virtual KTRemoteConfigDefaults ConfigDefaults() const = 0;
  virtual void ReloadData() = 0;
};
