// Number texts the game shows: the general format, the "0" and "0.0" patterns, and
// rounding halves to the even neighbour.

#include <string>

#include <gtest/gtest.h>

#include "platform/core/number_format.h"

namespace tr {
namespace {

TEST(NumberFormat, General) {
  struct Case {
    float value;
    const char* text;
  };
  // At most seven significant digits are kept, so 12345678 rounds to 1.234568E+07. The exponent
  // form starts at 1e7 and below 0.0001, and negative zero loses its sign.
  for (Case c :
       {Case{3, "3"}, Case{0.5f, "0.5"}, Case{59, "59"}, Case{1e7f, "1E+07"}, Case{0.00001f, "1E-05"}, Case{0, "0"},
        Case{-2.5f, "-2.5"}, Case{0.1f, "0.1"}, Case{59.99999f, "59.99999"}, Case{1234567, "1234567"},
        Case{12345678, "1.234568E+07"}, Case{0.0001f, "0.0001"}, Case{1.5e-7f, "1.5E-07"}, Case{-0.0f, "0"},
        Case{-3, "-3"}, Case{9999999, "9999999"}, Case{-9999999, "-9999999"}, Case{-1e7f, "-1E+07"}}) {
    EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
  }
}

TEST(NumberFormat, Fixed) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  // Halves go away from zero: 2.5 gives 3 and -0.5 gives -1. As floats, 1.05 and 0.95 lie slightly
  // below the half but still round up, as their short decimal forms do. A negative value that
  // rounds to zero shows no minus sign.
  for (Case c : {Case{1.26f, 1, "1.3"}, Case{12.34f, 1, "12.3"}, Case{7.5f, 1, "7.5"}, Case{0.05f, 1, "0.1"},
                 Case{2.5f, 0, "3"}, Case{9.96f, 1, "10.0"}, Case{-0.04f, 1, "0.0"}, Case{0, 1, "0.0"}, Case{0, 0, "0"},
                 Case{0.5f, 0, "1"}, Case{-0.5f, 0, "-1"}, Case{-1.25f, 1, "-1.3"}, Case{12.4f, 0, "12"},
                 Case{1.05f, 1, "1.1"}, Case{0.95f, 1, "1.0"}, Case{999.96f, 1, "1000.0"}, Case{0.004f, 1, "0.0"},
                 Case{42, 1, "42.0"}, Case{2.449f, 1, "2.4"}}) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
  }
}

TEST(NumberFormat, RoundHalfEven) {
  struct Case {
    float value, rounded;
  };
  // Unlike the fixed format, 62.5 goes down to 62 while 63.5 goes up to 64, and -2.5 gives -2.
  // Values off the half go to the nearest.
  for (Case c : {Case{62.5f, 62}, Case{63.5f, 64}, Case{0.5f, 0}, Case{1.5f, 2}, Case{-2.5f, -2}, Case{62.4f, 62},
                 Case{62.6f, 63}, Case{100, 100}}) {
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
  }
}

}  // namespace
}  // namespace tr
