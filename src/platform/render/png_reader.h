#pragma once
// Reads the PNG files the game and its tools write (see png_writer.h): 8-bit RGB, no
// interlace, stored deflate blocks, every row unfiltered. Anything else is refused with
// the reason; nothing here trusts a length it has not checked against the bytes.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "platform/render/png_writer.h"

namespace tr {

// Pictures larger than this on either side are refused rather than allocated.
inline constexpr int kLargestPngSide = 4096;

// The image, or why the bytes are not a PNG of that kind.
std::variant<RgbImage, std::string> DecodePng(std::string_view bytes);

// The image, or the reason naming the file.
std::variant<RgbImage, std::string> ReadPngFile(const std::filesystem::path& file);

}  // namespace tr
