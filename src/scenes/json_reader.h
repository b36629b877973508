#pragma once
// A small JSON reader that remembers where every value and key stands in the file, so
// that scene errors can name the line and column.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tr {

struct JsonPos {
  int line = 1;
  int column = 1;
};

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  JsonPos pos;
  bool boolean = false;
  double number = 0.0;
  bool integral = false;  // written without fraction or exponent
  std::string string;
  std::vector<JsonValue> items;
  using Member = JsonMember;
  std::vector<JsonMember> members;  // in file order

  bool isNull() const { return kind == Kind::Null; }
  bool isNumber() const { return kind == Kind::Number; }
  bool isString() const { return kind == Kind::String; }
  bool isArray() const { return kind == Kind::Array; }
  bool isObject() const { return kind == Kind::Object; }
  // First member of that key, or null.
  const Member* Find(std::string_view key) const;
  static const char* KindName(Kind k);
};

struct JsonMember {
  std::string key;
  JsonPos keyPos;
  JsonValue value;
};

// Parses a whole document; throws SceneError "FILE:LINE:COLUMN: message".
JsonValue ParseJson(std::string_view text, const std::string& fileName);

// "FILE:LINE:COLUMN: message"
std::string PositionedMessage(const std::string& file, JsonPos pos, const std::string& message);

}  // namespace tr
