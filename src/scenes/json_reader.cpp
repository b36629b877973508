/*
 * Parses JSON text by recursive descent into a tree of JsonValue, recording where each value and
 * key began so later errors can point at the file. Value looks at the next character and hands
 * over to the matching method, and Object and Array call Value again for their contents. They all
 * share one cursor, an index with its line and column, which Advance moves together. The first
 * problem throws a SceneError, so no partial tree is returned.
 */
#include "scenes/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/one_line.h"
#include "scenes/scene_error.h"

namespace tr {

namespace {

// Bounds the recursion so that deep nesting gives an error instead of exhausting the stack. The
// outermost value has depth 0, so a value inside 200 containers is accepted and one inside 201 is
// not.
constexpr int kMaxDepth = 200;

class Reader {
 public:
  Reader(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  JsonValue Document() {
    SkipSpace();
    JsonValue v = Value(0);
    SkipSpace();
    if (i_ < text_.size()) Fail("unexpected text after the end of the document");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) { FailAt(pos_, message); }
  [[noreturn]] void FailAt(JsonPos pos, const std::string& message) {
    throw SceneError(PositionedMessage(file_, pos, message));
  }

  // The '\0' returned at the end can also be a real byte of the text, so a test for the end needs
  // AtEnd.
  char Peek() const { return i_ < text_.size() ? text_[i_] : '\0'; }
  bool AtEnd() const { return i_ >= text_.size(); }
  // Must not be called at the end, as it reads text_[i_]. Columns count bytes, so a two-byte UTF-8
  // character moves the column by two.
  void Advance() {
    if (text_[i_] == '\n') {
      ++pos_.line;
      pos_.column = 1;
    } else {
      ++pos_.column;
    }
    ++i_;
  }
  void SkipSpace() {
    while (!AtEnd()) {
      char c = Peek();
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        Advance();
      } else {
        break;
      }
    }
  }
  void Expect(char c, const char* what) {
    if (Peek() != c || AtEnd()) Fail(std::string("expected ") + what);
    Advance();
  }
  void Word(std::string_view w) {
    for (char c : w) {
      if (AtEnd() || Peek() != c) Fail("invalid literal (expected " + std::string(w) + ")");
      Advance();
    }
  }

  JsonValue Value(int depth) {
    if (depth > kMaxDepth) Fail("nesting too deep");
    JsonValue v;
    v.pos = pos_;
    if (AtEnd()) Fail("unexpected end of file, expected a value");
    char c = Peek();
    switch (c) {
      case '{': Object(v, depth); break;
      case '[': Array(v, depth); break;
      case '"':
        v.kind = JsonValue::Kind::String;
        v.string = String();
        break;
      case 't':
        Word("true");
        v.kind = JsonValue::Kind::Bool;
        v.boolean = true;
        break;
      case 'f':
        Word("false");
        v.kind = JsonValue::Kind::Bool;
        break;
      // Sets no kind, so a null depends on a new JsonValue starting out as Null.
      case 'n': Word("null"); break;
      default:
        if (c == '-' || (c >= '0' && c <= '9')) {
          Number(v);
        } else {
          Fail(std::string("unexpected character '") + PrintableChar(c) + "', expected a value");
        }
    }
    return v;
  }

  static std::string PrintableChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) return std::string(1, c);
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", u);
    return buf;
  }

  void Object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Object;
    Advance();  // {
    SkipSpace();
    if (Peek() == '}' && !AtEnd()) {
      Advance();
      return;
    }
    for (;;) {
      SkipSpace();
      if (Peek() != '"' || AtEnd()) Fail("expected a quoted key");
      JsonValue::Member m;
      m.keyPos = pos_;
      m.key = String();
      // Checked before the value is parsed, and placed at the second key. Find scans the members
      // read so far, so the work grows with the square of the key count.
      if (v.Find(m.key)) FailAt(m.keyPos, "duplicate key '" + m.key + "'");
      SkipSpace();
      Expect(':', "':' after the key");
      SkipSpace();
      m.value = Value(depth + 1);
      v.members.push_back(std::move(m));
      SkipSpace();
      if (Peek() == ',' && !AtEnd()) {
        Advance();
        continue;
      }
      Expect('}', "',' or '}'");
      return;
    }
  }

  void Array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Array;
    Advance();  // [
    SkipSpace();
    if (Peek() == ']' && !AtEnd()) {
      Advance();
      return;
    }
    for (;;) {
      SkipSpace();
      v.items.push_back(Value(depth + 1));
      SkipSpace();
      if (Peek() == ',' && !AtEnd()) {
        Advance();
        continue;
      }
      Expect(']', "',' or ']'");
      return;
    }
  }

  // Each digit shifts the value four bits and fills the low ones: "00e9" becomes 0xE9.
  unsigned Hex4() {
    unsigned value = 0;
    for (int k = 0; k < 4; ++k) {
      char c = Peek();
      if (AtEnd()) Fail("unexpected end of file in a \\u escape");
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<unsigned>(c - 'A' + 10);
      else
        Fail("bad hexadecimal digit in a \\u escape");
      Advance();
    }
    return value;
  }

  // Splits the code point into six-bit groups behind a lead byte that tells the length: 0xE9 gives
  // 0xC3 0xA9.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // The caller must have seen the opening quote, since it is skipped unchecked. Bytes outside
  // escapes are copied as they stand.
  std::string String() {
    Advance();  // opening quote
    std::string out;
    for (;;) {
      if (AtEnd()) Fail("unterminated string");
      char c = Peek();
      if (c == '"') {
        Advance();
        return out;
      }
      // Without the cast, bytes from 0x80 up would be negative where char is signed and be taken
      // for control characters.
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        out.push_back(c);
        Advance();
        continue;
      }
      Advance();
      if (AtEnd()) Fail("unterminated string");
      char e = Peek();
      Advance();
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          unsigned cp = Hex4();
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (Peek() != '\\') Fail("unpaired surrogate in a \\u escape");
            Advance();
            if (Peek() != 'u') Fail("unpaired surrogate in a \\u escape");
            Advance();
            unsigned low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("unpaired surrogate in a \\u escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            Fail("unpaired surrogate in a \\u escape");
          }
          AppendUtf8(out, cp);
          break;
        }
        default: Fail(std::string("bad escape '\\") + PrintableChar(e) + "'");
      }
    }
  }

  // Walks the JSON grammar by hand to find the token's end and only then converts, because
  // from_chars alone would also take forms JSON forbids, such as 01 or inf. A fraction or exponent
  // clears `integral`, so 1e3 does not count as whole for FieldSetter::Int.
  void Number(JsonValue& v) {
    v.kind = JsonValue::Kind::Number;
    std::size_t start = i_;
    bool integral = true;
    if (Peek() == '-') Advance();
    if (AtEnd()) FailAt(v.pos, "bad number");
    // A leading zero ends the whole part: in 012 the token is 0, and the 1 is refused by the
    // caller.
    if (Peek() == '0') {
      Advance();
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (!AtEnd() && Peek() >= '0' && Peek() <= '9') Advance();
    } else {
      FailAt(v.pos, "bad number");
    }
    if (!AtEnd() && Peek() == '.') {
      integral = false;
      Advance();
      if (AtEnd() || Peek() < '0' || Peek() > '9') Fail("bad number: digits expected after '.'");
      while (!AtEnd() && Peek() >= '0' && Peek() <= '9') Advance();
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      integral = false;
      Advance();
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) Advance();
      if (AtEnd() || Peek() < '0' || Peek() > '9') Fail("bad number: digits expected in the exponent");
      while (!AtEnd() && Peek() >= '0' && Peek() <= '9') Advance();
    }
    std::string_view token = text_.substr(start, i_ - start);
    double d = 0.0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
    // A token such as 1e999 matches the grammar but does not fit a double.
    if (ec != std::errc() || ptr != token.data() + token.size() || !std::isfinite(d))
      FailAt(v.pos, "number out of range");
    v.number = d;
    v.integral = integral;
  }

  std::string_view text_;
  const std::string& file_;
  std::size_t i_ = 0;
  JsonPos pos_;
};

}  // namespace

// The pointer refers into `members`, so adding members can invalidate it.
const JsonValue::Member* JsonValue::Find(std::string_view key) const {
  for (const Member& m : members) {
    if (m.key == key) return &m;
  }
  return nullptr;
}

// The articles are part of the text because it is placed in messages such as "wants a number, not
// a string".
const char* JsonValue::KindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "a value";
}

// Gives "file:line:column: message", made by one helper so parse and field errors look alike.
std::string PositionedMessage(const std::string& file, JsonPos pos, const std::string& message) {
  return OneLineText(file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " + message);
}

JsonValue ParseJson(std::string_view text, const std::string& fileName) { return Reader(text, fileName).Document(); }

}  // namespace tr
