// Typed reading of one content JSON file with error collection. Every problem becomes one
// message "<file>: <field>: <what>", the field given as a path such as
// "levelList[0].playerStartPosition". Reads never throw; a failed read leaves `out` as it was.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace jetwash {

class ContentReader {
 public:
  using Json = nlohmann::json;

  ContentReader(std::string fileLabel, std::vector<std::string>& errorList) : file(std::move(fileLabel)), errors(errorList) {}

  const std::string& File() const { return file; }
  void Fail(const std::string& field, const std::string& what);
  size_t ErrorCount() const { return errors.size(); }

  // Parses the file's text; on a syntax error records "not valid JSON (line L, column C)".
  std::optional<Json> Parse(const std::string& text);
  // Reads and parses the file at `path`; a missing or unreadable file is one error.
  std::optional<Json> ParseFile(const std::string& path);

  static std::string Join(const std::string& path, std::string_view key);
  static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

  // True when `value` is an object; otherwise records "expected an object".
  bool ExpectObject(const Json& value, const std::string& path);
  bool ExpectArray(const Json& value, const std::string& path);
  // Records every field of `obj` not in `known` ("unknown field", catches misspelt names).
  void KnownFields(const Json& obj, const std::string& path, std::initializer_list<std::string_view> known);

  // Field `key` of object `obj` (at `path`). Missing: an error when `required`, else false.
  bool Read(const Json& obj, const std::string& path, std::string_view key, std::string& out, bool required);
  bool Read(const Json& obj, const std::string& path, std::string_view key, bool& out, bool required);
  bool Read(const Json& obj, const std::string& path, std::string_view key, float& out, bool required);
  bool Read(const Json& obj, const std::string& path, std::string_view key, int32_t& out, bool required);
  bool Read(const Json& obj, const std::string& path, std::string_view key, uint32_t& out, bool required);
  // An array of three numbers.
  bool Read(const Json& obj, const std::string& path, std::string_view key, jw::Vector3& out, bool required);
  // An array of three or four numbers in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  bool Read(const Json& obj, const std::string& path, std::string_view key, jw::Color& out, bool required);

  // A string that `parse` turns into an enum value; `allowed` lists the names for the message.
  template <class E, class ParseFn>
  bool ReadEnum(const Json& obj, const std::string& path, std::string_view key, E& out, bool required, ParseFn parse,
                const char* allowed) {
    std::string name;
    if (!Read(obj, path, key, name, required)) return false;
    const auto value = parse(name);
    if (!value) {
      Fail(Join(path, key), "unknown value \"" + name + "\" (expected one of " + allowed + ")");
      return false;
    }
    out = *value;
    return true;
  }

  // The field's JSON value, or none (with an error when `required`).
  const Json* Field(const Json& obj, const std::string& path, std::string_view key, bool required);

 private:
  static const char* TypeName(const Json& v);

  std::string file;
  std::vector<std::string>& errors;
};

}  // namespace jetwash
