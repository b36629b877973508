#include "platform/core/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tr {

std::string FormatGeneral(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // A whole number of at most seven digits is its digits in that format (and -0 is "0"):
  // counters and clocks are whole numbers, formatted every frame.
  if (std::fabs(value) < 1e7f && value == std::floor(value)) return std::to_string(static_cast<long>(value));
  // As printf's "%.7g" writes it (to_chars is specified so), without its locale machinery:
  // read-outs format numbers every frame.
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 7);
  std::string s(buf, written.ptr);
  auto e = s.find('e');
  if (e == std::string::npos) return s == "-0" ? "0" : s;
  // "1e+07" -> "1E+07"; the mantissa already has no trailing zeros.
  s[e] = 'E';
  return s;
}

std::string FormatFixed(float value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  bool negative = value < 0;
  // Seven significant digits: "d.dddddde+XX".
  char buf[64];
  *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(static_cast<double>(value)), std::chars_format::scientific, 6)
       .ptr = '\0';
  std::string digits;
  digits.push_back(buf[0]);
  digits.append(buf + 2, 6);
  int exponent = std::atoi(buf + 9);
  // digits * 10^(exponent - 6). Keep the digits down to 10^-decimals.
  int pointPos = exponent + 1;  // digits before the decimal point
  int keep = pointPos + decimals;
  std::string kept;
  if (keep <= 0) {
    // Everything is below the last kept place; only a first digit >= 5 at exactly the
    // next place rounds up.
    bool up = keep == 0 && digits[0] >= '5';
    kept = up ? "1" : "0";
    keep = 1;
    pointPos = 1 - decimals;
  } else {
    if (keep < static_cast<int>(digits.size())) {
      kept = digits.substr(0, static_cast<std::size_t>(keep));
      bool up = digits[static_cast<std::size_t>(keep)] >= '5';
      if (up) {
        int i = keep - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
          kept.insert(kept.begin(), '1');
          ++pointPos;
        } else {
          ++kept[static_cast<std::size_t>(i)];
        }
      }
    } else {
      kept = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    }
  }
  // kept holds pointPos integer digits (maybe none or fewer) followed by the decimals.
  std::string intPart, fracPart;
  if (pointPos <= 0) {
    intPart = "0";
    fracPart = std::string(static_cast<std::size_t>(-pointPos), '0') + kept;
  } else {
    intPart = kept.substr(0, static_cast<std::size_t>(pointPos));
    fracPart = kept.substr(static_cast<std::size_t>(pointPos));
  }
  fracPart.resize(static_cast<std::size_t>(decimals), '0');
  std::size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  std::string out = intPart;
  if (decimals > 0) out += "." + fracPart;
  bool allZero = out.find_first_not_of("0.") == std::string::npos;
  if (negative && !allZero) out.insert(out.begin(), '-');
  return out;
}

float RoundHalfEven(float value) { return std::nearbyint(value); }

}  // namespace tr
