#pragma once
// A minimal PNG encoder for screenshots: 8-bit RGB, uncompressed ("stored") deflate
// blocks, so it needs no compression library. Files come out large but exact.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tr {

// Rows from top to bottom, three bytes (R, G, B) a pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

// The whole PNG file. The image must hold width * height * 3 bytes.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);

// Writes the PNG file; the reason (naming the file) when it cannot.
std::optional<std::string> WritePngFile(const std::filesystem::path& file, const RgbImage& image);

}  // namespace tr
