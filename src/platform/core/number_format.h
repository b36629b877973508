#pragma once
// Number texts the game shows.
//
//  - FormatGeneral: the general decimal format, up to 7 significant digits, no trailing
//    zeros, scientific ("1E+07", "1E-05") only for very large or small values:
//    3 -> "3", 0.5 -> "0.5", 59.99999 -> "59.99999".
//  - FormatFixed: the custom patterns "0" and "0.0": at least one digit before the
//    point, exactly `decimals` after it, halves away from zero, taken on the float's 7
//    significant digits (so 1.05f gives "1.1", as the rider expects from the digits).
//  - RoundHalfEven: nearest whole number, halves to the even neighbour (62.5 -> 62).
// The decimal separator is always '.'.

#include <string>

namespace tr {

std::string FormatGeneral(float value);
std::string FormatFixed(float value, int decimals);
float RoundHalfEven(float value);

}  // namespace tr
