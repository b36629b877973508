#pragma once
// Text from outside the game (settings lines, the account's name) is checked for UTF-8
// where it enters: the JSON writer and the interface's fonts take nothing else.

#include <cstddef>
#include <string>
#include <string_view>

namespace tr {

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it starts
// with a byte that begins none (shortest form only; no surrogates; at most U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text);

bool IsUtf8(std::string_view text);

// `text` with every byte that is not part of a well-formed sequence replaced by U+FFFD.
std::string Utf8OrReplacement(std::string_view text);

}  // namespace tr
