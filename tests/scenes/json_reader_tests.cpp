/*
 * Checks the JSON reader through ParseJson: first the values and the source positions it records,
 * then the messages it gives for bad text. Failures arrive as SceneError, which ErrorOf turns into
 * a string so that the cases can search it for a file, line and column.
 */
#include <gtest/gtest.h>

#include "scenes/json_reader.h"
#include "scenes/scene_error.h"

namespace tr {
namespace {

std::string ErrorOf(const std::string& text) {
  try {
    ParseJson(text, "f.json");
  } catch (const SceneError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonReader, ValuesAndPositions) {
  JsonValue v = ParseJson("{\n  \"a\": [1, 2.5, -3e2],\n  \"b\": \"x\\u00e9\\ud83d\\ude00\",\n  \"c\": null\n}", "f");
  ASSERT_TRUE(v.isObject());
  const auto* a = v.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->keyPos.line, 2);
  EXPECT_EQ(a->keyPos.column, 3);
  EXPECT_EQ(a->value.pos.column, 8);
  ASSERT_EQ(a->value.items.size(), 3u);
  EXPECT_TRUE(a->value.items[0].integral);
  EXPECT_FALSE(a->value.items[1].integral);
  EXPECT_EQ(a->value.items[2].number, -300);
  EXPECT_EQ(v.Find("b")->value.string, "x\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_TRUE(v.Find("c")->value.isNull());
}

// The column points at the offending character, or at the start of the token for bad numbers and
// duplicate keys. An unterminated string is reported one past its last character, hence column 5
// for four characters.
TEST(JsonReader, ErrorsCarryLineAndColumn) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"", "f.json:1:1: unexpected end of file"},
      {"{\"a\": 1,}", "f.json:1:9: expected a quoted key"},
      {"[1,\n 2\n 3]", "f.json:3:2: expected ',' or ']'"},
      {"{\"a\": tru}", "f.json:1:10: invalid literal"},
      {"\"abc", "f.json:1:5: unterminated string"},
      {"{\"a\": 1, \"a\": 2}", "f.json:1:10: duplicate key 'a'"},
      {"01", "f.json:1:2: unexpected text after the end"},
      {"1e999", "f.json:1:1: number out of range"},
      {"-", "f.json:1:1: bad number"},
      {"\"\\ud800\"", "unpaired surrogate"},
      {"{} x", "f.json:1:4: unexpected text"},
  };
  for (const Case& c : cases)
    EXPECT_NE(ErrorOf(c.text).find(c.expected), std::string::npos) << c.text << " -> " << ErrorOf(c.text);
}

TEST(JsonReader, DeepNestingIsRefusedNotACrash) {
  std::string deep(100000, '[');
  EXPECT_NE(ErrorOf(deep).find("nesting too deep"), std::string::npos);
}

}  // namespace
}  // namespace tr
