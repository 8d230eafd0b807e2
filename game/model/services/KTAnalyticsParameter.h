// One named parameter of an analytics event: a text, a 64-bit integer or a number.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

// Pairs a parameter's name with a value whose variant type is fixed by the constructor chosen.
struct KTAnalyticsParameter {
  using ValueType = std::variant<std::string, int64_t, double>;

  KTAnalyticsParameter(std::string _name, std::string _value) : name(std::move(_name)), value(std::move(_value)) {}
  // `_value` must not be null, since a std::string is built from it.
  KTAnalyticsParameter(std::string _name, const char* _value) : name(std::move(_name)), value(std::string(_value)) {}
  KTAnalyticsParameter(std::string _name, int64_t _value) : name(std::move(_name)), value(_value) {}
  // Without this overload an int would be ambiguous between int64_t and double; it is widened to
  // int64_t.
  KTAnalyticsParameter(std::string _name, int _value) : name(std::move(_name)), value(int64_t{_value}) {}
  KTAnalyticsParameter(std::string _name, double _value) : name(std::move(_name)), value(_value) {}

  bool operator==(const KTAnalyticsParameter&) const = default;

  std::string name;
  ValueType value;
};
