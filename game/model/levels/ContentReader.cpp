/*
 * Turns nlohmann JSON values into checked C++ values and gathers the problems as text, so one pass
 * over a document can report many mistakes. Each Read looks its key up through Field, tests the
 * JSON type, then the range, and converts last; a false result means that the field was absent or
 * was rejected. Messages go through Fail into a list the caller owns, which must outlive the
 * reader and may already hold entries from elsewhere. Paths are built with Join on the way down,
 * so a message can name a nested field.
 */
#include "game/model/levels/ContentReader.h"

#include <cmath>
#include <limits>

#include "engine/core/FileBytes.h"

namespace jetwash {

// An empty `field` stands for the file as a whole, so the message has two parts instead of three.
void ContentReader::Fail(const std::string& field, const std::string& what) {
  errors.push_back(field.empty() ? file + ": " + what : file + ": " + field + ": " + what);
}

std::optional<ContentReader::Json> ContentReader::Parse(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Byte offset to line and column for the author.
    size_t line = 1, column = 1;
    const size_t end = std::min(text.size(), e.byte > 0 ? static_cast<size_t>(e.byte - 1) : size_t{0});
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    Fail("", "not valid JSON (line " + std::to_string(line) + ", column " + std::to_string(column) + ")");
  }
  return std::nullopt;
}

std::optional<ContentReader::Json> ContentReader::ParseFile(const std::string& path) {
  const std::optional<std::string> text = jw::ReadFileBytes(path);
  if (!text) {
    Fail("", "file is missing or cannot be read");
    return std::nullopt;
  }
  return Parse(*text);
}

std::string ContentReader::Join(const std::string& path, std::string_view key) {
  // A top-level key gets no leading dot: "" and "tools" give "tools", while "a[0]" and "b" give
  // "a[0].b".
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

const char* ContentReader::TypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    // Integers and fractions are worded apart so that 2.5 in an integer field reads "expected an
    // integer, found a number".
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

bool ContentReader::ExpectObject(const Json& value, const std::string& path) {
  if (value.is_object()) return true;
  Fail(path, std::string("expected an object, found ") + TypeName(value));
  return false;
}

bool ContentReader::ExpectArray(const Json& value, const std::string& path) {
  if (value.is_array()) return true;
  Fail(path, std::string("expected an array, found ") + TypeName(value));
  return false;
}

void ContentReader::KnownFields(const Json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
  // Iterating a non-object would report nonsense keys; ExpectObject is the check that reports the
  // wrong type.
  if (!obj.is_object()) return;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const std::string_view k : known) ok = ok || it.key() == k;
    if (!ok) Fail(Join(path, it.key()), "unknown field");
  }
}

// The pointer refers into `obj`, so it is good only while that value lives unchanged. A key
// holding an explicit null counts as present: the typed reads then reject it by type, even when
// the field is optional. A non-object `obj` is treated as lacking the key.
const ContentReader::Json* ContentReader::Field(const Json& obj, const std::string& path, std::string_view key, bool required) {
  if (obj.is_object()) {
    const auto it = obj.find(std::string(key));
    if (it != obj.end()) return &*it;
  }
  if (required) Fail(Join(path, key), "missing");
  return nullptr;
}

bool ContentReader::Read(const Json& obj, const std::string& path, std::string_view key, std::string& out, bool required) {
  const Json* v = Field(obj, path, key, required);
  if (v == nullptr) return false;
  if (!v->is_string()) {
    Fail(Join(path, key), std::string("expected a string, found ") + TypeName(*v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool ContentReader::Read(const Json& obj, const std::string& path, std::string_view key, bool& out, bool required) {
  const Json* v = Field(obj, path, key, required);
  if (v == nullptr) return false;
  if (!v->is_boolean()) {
    Fail(Join(path, key), std::string("expected true or false, found ") + TypeName(*v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool ContentReader::Read(const Json& obj, const std::string& path, std::string_view key, float& out, bool required) {
  const Json* v = Field(obj, path, key, required);
  if (v == nullptr) return false;
  // Whole numbers pass too, so an author may write 2 for 2.0.
  if (!v->is_number()) {
    Fail(Join(path, key), std::string("expected a number, found ") + TypeName(*v));
    return false;
  }
  const double d = v->get<double>();
  // The range is tested as a double because converting a value beyond float's range is undefined;
  // 1e39 stops here.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    Fail(Join(path, key), "number out of range");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool ContentReader::Read(const Json& obj, const std::string& path, std::string_view key, int32_t& out, bool required) {
  const Json* v = Field(obj, path, key, required);
  if (v == nullptr) return false;
  if (!v->is_number_integer()) {
    Fail(Join(path, key), std::string("expected an integer, found ") + TypeName(*v));
    return false;
  }
  // Non-negative literals are parsed as unsigned, so they are compared as uint64_t. Read as
  // int64_t, 18446744073709551615 would wrap to -1 and pass as in range.
  if (v->is_number_unsigned() ? v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                              : (v->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                 v->get<int64_t>() > std::numeric_limits<int32_t>::max())) {
    Fail(Join(path, key), "integer out of range");
    return false;
  }
  out = static_cast<int32_t>(v->get<int64_t>());
  return true;
}

bool ContentReader::Read(const Json& obj, const std::string& path, std::string_view key, uint32_t& out, bool required) {
  const Json* v = Field(obj, path, key, required);
  if (v == nullptr) return false;
  // Negatives must go before the uint64_t read below, where -1 would become a huge positive
  // number. 3.0 is stored as a float and is rejected as well.
  if (!v->is_number_integer() || (!v->is_number_unsigned() && v->get<int64_t>() < 0)) {
    Fail(Join(path, key), std::string("expected an integer of 0 or more, found ") + TypeName(*v));
    return false;
  }
  if (v->get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
    Fail(Join(path, key), "integer out of range");
    return false;
  }
  out = static_cast<uint32_t>(v->get<uint64_t>());
  return true;
}

bool ContentReader::Read(const Json& obj, const std::string& path, std::string_view key, jw::Vector3& out, bool required) {
  const Json* v = Field(obj, path, key, required);
  if (v == nullptr) return false;
  // Array type and size come first because the element lookups after them need three existing
  // entries.
  if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
    Fail(Join(path, key), "expected an array of three numbers");
    return false;
  }
  out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
  if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z)) {
    Fail(Join(path, key), "number out of range");
    return false;
  }
  return true;
}

bool ContentReader::Read(const Json& obj, const std::string& path, std::string_view key, jw::Color& out, bool required) {
  const Json* v = Field(obj, path, key, required);
  if (v == nullptr) return false;
  const std::string field = Join(path, key);
  if (v->is_string()) {
    const std::string s = v->get<std::string>();
    // The lengths include the '#'. Testing every later character as a hex digit means the stoi
    // calls below cannot fail.
    const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) {
      Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
      return false;
    }
    // `at` is the offset of a channel's first digit: "#FF8000" gives 255, 128 and 0 from offsets
    // 1, 3 and 5, and alpha 255 as there are no digits at 7.
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16)); };
    out = jw::Color::FromRGBA8(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
    return true;
  }
  if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    // Alpha starts at 1, so three numbers make an opaque colour.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number()) {
        Fail(field, "expected numbers between 0 and 1");
        return false;
      }
      c[i] = (*v)[i].get<float>();
      // Written as a negated range so that NaN, which fails every comparison, is rejected too.
      if (!(c[i] >= 0.0f && c[i] <= 1.0f)) {
        Fail(field, "colour channels must be between 0 and 1");
        return false;
      }
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  Fail(field, std::string("expected a colour (three or four numbers, or \"#RRGGBB\"), found ") + TypeName(*v));
  return false;
}

}  // namespace jetwash
