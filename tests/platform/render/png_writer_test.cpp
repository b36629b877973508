/*
 * Checks the writer against outside references: known checksum values, a plain byte-by-byte
 * Adler-32, and the tests' own decoder, which works out its checksums separately. Failures are
 * covered too: pixels that do not fit the size throw, while a file that cannot be written comes
 * back as an error text.
 */
#include "platform/render/png_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "png_reader.h"
#include "run_game.h"

namespace tr {
namespace {

TEST(PngChecksums, MatchTheirPublishedCheckValues) {
  const char* digits = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(digits), 9), 0xCBF43926u);
  const char* word = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const std::uint8_t*>(word), 9), 0x11E60398u);
  // Long runs of 0xFF are where a late modulo would overflow.
  std::vector<std::uint8_t> ones(100000, 0xFF);
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : ones) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(Adler32(ones.data(), ones.size()), (b << 16) | a);
}

// Sizes around the 65535-byte stored-block limit and with odd row lengths.
TEST(PngWriter, ImagesReadBackPixelForPixel) {
  // Each row adds a filter byte, so 21845 x 1 makes 65535 + 1 bytes, one more than a stored block
  // holds, and 200 x 150 makes 90150.
  const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {21845, 1}, {21846, 1}, {200, 150}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    RgbImage image{w, h, {}};
    for (int i = 0; i < w * h * 3; ++i) image.pixels.push_back(static_cast<std::uint8_t>((i * 37 + i / 7) & 0xFF));
    const std::vector<std::uint8_t> file = EncodePng(image);
    auto decoded = test::DecodeStoredPng(std::string(file.begin(), file.end()));
    ASSERT_TRUE(std::holds_alternative<test::DecodedPng>(decoded)) << std::get<std::string>(decoded);
    const auto& png = std::get<test::DecodedPng>(decoded);
    EXPECT_EQ(png.width, w);
    EXPECT_EQ(png.height, h);
    EXPECT_EQ(png.rgb, image.pixels);
  }
}

TEST(PngWriter, MismatchedPixelsAreRefusedAndUnwritableFilesNamed) {
  // 2 x 2 pixels need 12 bytes; 11 is one short.
  EXPECT_THROW(EncodePng(RgbImage{2, 2, std::vector<std::uint8_t>(11)}), std::invalid_argument);
  test::TempFolder dir;
  // The folder in between is never made, so the file cannot be written.
  const auto target = dir / "missing-folder" / "shot.png";
  auto error = WritePngFile(target, RgbImage{1, 1, {1, 2, 3}});
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(target.string()), std::string::npos) << *error;
}

}  // namespace
}  // namespace tr
