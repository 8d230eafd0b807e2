/*
 * Checks that a content reader turns JSON fields into typed values and words each problem as one
 * exact message. The fixture hands the reader a file name and an error list; reads return true
 * when a value was taken, and the tests then look at both the value and the list. A message is
 * built as file name, path of the enclosing object, field and problem, so the path argument
 * matters only for the wording.
 */
#include "game/model/levels/ContentReader.h"

#include <gtest/gtest.h>

using namespace jetwash;

namespace {

class ContentReaderTest : public ::testing::Test {
 protected:
  // Declared before the reader, because members are built in declaration order and the reader is
  // given this list when it is constructed.
  std::vector<std::string> errors;
  ContentReader reader{"content/test.json", errors};
  nlohmann::json obj = nlohmann::json::parse(R"({
    "name": "Car", "big": 3000000000, "ratio": 0.5, "count": 7, "flag": true,
    "pos": [1, 2.5, -3], "short": [1, 2], "hex": "#FF8000", "hexa": "#00000080",
    "rgb": [1, 0.5, 0], "bad": "#12", "over": [2, 0, 0]
  })");
};

TEST_F(ContentReaderTest, ReadsEachType) {
  std::string s;
  float f = 0;
  int32_t i = 0;
  bool b = false;
  jw::Vector3 v;
  jw::Color c;
  EXPECT_TRUE(reader.Read(obj, "", "name", s, true));
  EXPECT_TRUE(reader.Read(obj, "", "ratio", f, true));
  EXPECT_TRUE(reader.Read(obj, "", "count", f, true));  // integers are numbers too
  EXPECT_TRUE(reader.Read(obj, "", "count", i, true));
  EXPECT_TRUE(reader.Read(obj, "", "flag", b, true));
  EXPECT_TRUE(reader.Read(obj, "", "pos", v, true));
  EXPECT_EQ(v, (jw::Vector3{1, 2.5f, -3}));
  EXPECT_TRUE(reader.Read(obj, "", "hex", c, true));
  // The middle pair 80 is 128 in decimal, so green is 128 / 255, about 0.502; the tolerance allows
  // for float rounding.
  EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_TRUE(reader.Read(obj, "", "hexa", c, true));
  EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_TRUE(reader.Read(obj, "", "rgb", c, true));
  EXPECT_EQ(c, (jw::Color{1, 0.5f, 0, 1}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ContentReaderTest, EachProblemIsOneMessageNamingFileAndField) {
  // The read is kept as a callable so that it runs inside the loop, after the list has been
  // cleared, and not while the table is being built.
  struct Case {
    std::function<bool()> read;
    std::string message;
  };
  std::string s;
  float f = 0;
  int32_t i = 0;
  bool b = false;
  jw::Vector3 v;
  jw::Color c;
  const Case cases[] = {
      {[&] { return reader.Read(obj, "parts[2]", "missing", s, true); }, "content/test.json: parts[2].missing: missing"},
      {[&] { return reader.Read(obj, "", "name", f, true); }, "content/test.json: name: expected a number, found a string"},
      {[&] { return reader.Read(obj, "", "ratio", i, true); }, "content/test.json: ratio: expected an integer, found a number"},
      {[&] { return reader.Read(obj, "", "big", i, true); }, "content/test.json: big: integer out of range"},
      {[&] { return reader.Read(obj, "", "count", b, true); }, "content/test.json: count: expected true or false, found an integer"},
      {[&] { return reader.Read(obj, "", "short", v, true); }, "content/test.json: short: expected an array of three numbers"},
      {[&] { return reader.Read(obj, "", "bad", c, true); }, "content/test.json: bad: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#12\""},
      {[&] { return reader.Read(obj, "", "over", c, true); }, "content/test.json: over: colour channels must be between 0 and 1"},
  };
  for (const Case& k : cases) {
    errors.clear();
    EXPECT_FALSE(k.read());
    // Stops the test here if nothing was reported, since the next line indexes the first message.
    ASSERT_EQ(errors.size(), 1u) << k.message;
    EXPECT_EQ(errors[0], k.message);
  }
}

TEST_F(ContentReaderTest, OptionalFieldsMayBeAbsentAndLeaveTheDefault) {
  float f = 4.0f;
  EXPECT_FALSE(reader.Read(obj, "", "absent", f, false));
  EXPECT_EQ(f, 4.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ContentReaderTest, UnknownFieldsAreReported) {
  // Names every key of the object except "over", so exactly one message is due.
  reader.KnownFields(obj, "levelList[0]", {"name", "big", "ratio", "count", "flag", "pos", "short", "hex", "hexa", "rgb", "bad"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "content/test.json: levelList[0].over: unknown field");
}

TEST_F(ContentReaderTest, SyntaxErrorsGiveLineAndColumn) {
  // The stray bracket is on the third line after two spaces, "b" in quotes, a colon and a space,
  // which makes it column 8.
  EXPECT_FALSE(reader.Parse("{\n  \"a\": 1,\n  \"b\": ]\n}").has_value());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "content/test.json: not valid JSON (line 3, column 8)");
}

TEST_F(ContentReaderTest, EnumsListTheAllowedNames) {
  enum class E { A, B };
  E e = E::A;
  const nlohmann::json o = {{"kind", "C"}};
  const auto parse = [](const std::string& n) -> std::optional<E> {
    if (n == "A") return E::A;
    if (n == "B") return E::B;
    return std::nullopt;
  };
  // The parser only answers nullopt for "C"; the reader makes the message from it and takes the
  // list of allowed names from the last argument.
  EXPECT_FALSE(reader.ReadEnum(o, "", "kind", e, true, parse, "A, B"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "content/test.json: kind: unknown value \"C\" (expected one of A, B)");
}

}  // namespace
