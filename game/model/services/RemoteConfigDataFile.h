// One remote-configuration value as the service hands it out, readable as a boolean, a
// number, a 64-bit integer or a text. Texts that do not read as the asked type give false
// or 0, as the online service's values do.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

using KTRemoteConfigValue = std::variant<bool, int32_t, std::string>;

class RemoteConfigDataFile {
 public:
  enum class Source { Static, Default, Remote };

  RemoteConfigDataFile() = default;
  RemoteConfigDataFile(std::string text, Source source) : text(std::move(text)), source(source) {}
  static RemoteConfigDataFile FromDefault(const KTRemoteConfigValue& value);

  bool BooleanValue() const;  // "true", "1", "yes", "y", "on" (any case)
  double DoubleValue() const;
  int64_t LongValue() const;
  const std::string& StringValue() const { return text; }
  Source GetSource() const { return source; }

 private:
  std::string text;
  Source source = Source::Static;
};
