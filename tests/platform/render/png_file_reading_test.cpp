// The game reads back pictures in the form it writes them, and refuses anything else
// with a reason rather than drawing garbage or reading past the bytes it was given.

#include "platform/render/png_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_game.h"

namespace tr {
namespace {

std::string Bytes(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

// Goes from the top byte down, so 258 is appended as 00 00 01 02; PNG lengths, sizes and checksums
// and the zlib trailer all use this order.
void PutBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the CRC also covers the four type letters, which is why
// body is put together before the checksum is taken. Empty data, as for IEND, still gives a full
// 12-byte chunk.
std::string Chunk(const char* type, const std::string& data) {
  std::string out;
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutBigEndian(out, Crc32(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
  return out;
}

// A PNG put together by hand, with valid checksums around whatever it is told to hold.
struct HandMade {
  std::uint32_t width = 2, height = 2;
  std::uint8_t depth = 8, colour = 2;
  // Each row is a filter byte and then 2 x 3 colour bytes. The explicit 7 is needed because the
  // strings hold zero bytes; the octal escapes make the second row 7 to 12.
  std::string rows = std::string("\0\1\2\3\4\5\6", 7) + std::string("\0\7\10\11\12\13\14", 7);
  std::uint8_t blockType = 0;

  // Checksums and block length are worked out from the fields as they stand, so changing one field
  // does not also break a checksum.
  std::string File() const {
    std::string header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header += std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0, 0};
    std::string zlib = {0x78, 0x01, static_cast<char>(1 | (blockType << 1))};
    const auto len = static_cast<std::uint16_t>(rows.size());
    // A stored block gives its length low byte first and then the complement: the default 14 bytes
    // become 0E 00 F1 FF.
    zlib += {static_cast<char>(len & 0xFF), static_cast<char>(len >> 8), static_cast<char>(~len & 0xFF),
             static_cast<char>((~len >> 8) & 0xFF)};
    zlib += rows;
    PutBigEndian(zlib, Adler32(reinterpret_cast<const std::uint8_t*>(rows.data()), rows.size()));
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", zlib) + Chunk("IEND", "");
  }
};

TEST(PngReading, ReadsWhatTheGameWritesPixelForPixel) {
  // Rows of odd lengths, and more bytes than one stored block holds.
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {1366, 17}, {200, 150}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    RgbImage image{w, h, {}};
    // i * 37 alone repeats every 256 bytes; adding i / 7 breaks that up, so shifted data is
    // likelier to show.
    for (int i = 0; i < w * h * 3; ++i) image.pixels.push_back(static_cast<std::uint8_t>((i * 37 + i / 7) & 0xFF));
    auto read = DecodePng(Bytes(EncodePng(image)));
    ASSERT_TRUE(std::holds_alternative<RgbImage>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<RgbImage>(read).width, w);
    EXPECT_EQ(std::get<RgbImage>(read).height, h);
    EXPECT_EQ(std::get<RgbImage>(read).pixels, image.pixels);
  }
  // Proves that the hand-made defaults decode, so a refusal in the next test comes from the one
  // field changed there.
  auto handMade = DecodePng(HandMade{}.File());
  ASSERT_TRUE(std::holds_alternative<RgbImage>(handMade)) << std::get<std::string>(handMade);
  EXPECT_EQ(std::get<RgbImage>(handMade).pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(PngReading, RefusesWhatItCannotShowWithTheReason) {
  const std::string good = Bytes(EncodePng(RgbImage{30, 20, std::vector<std::uint8_t>(1800, 9)}));
  std::string flipped = good;
  // Byte 20 is the top byte of the height, which becomes 16777236; expecting the CRC reason below
  // pins that the checksum is checked before the size.
  flipped[20] ^= 0x01;  // inside the header chunk's data
  HandMade huge, alpha, deflated, filtered, short_rows;
  huge.width = 5000;
  alpha.colour = 6;
  deflated.blockType = 1;
  // With 7 bytes a row, index 7 is the second row's filter byte.
  filtered.rows[7] = 1;
  short_rows.height = 3;
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing", "", "not a PNG file"},
      {"another kind of file", "GIF89a and more bytes", "not a PNG file"},
      {"cut in the middle", good.substr(0, good.size() / 2), "runs past the end"},
      {"cut after the signature", good.substr(0, 12), "cut short"},
      {"a flipped bit", flipped, "damaged (CRC)"},
      {"too large to hold", huge.File(), "out of range"},
      {"with an alpha channel", alpha.File(), "not 8-bit RGB"},
      {"compressed", deflated.File(), "compressed pixel data"},
      {"a filtered row", filtered.File(), "row 1 is filtered"},
      {"fewer rows than it says", short_rows.File(), "does not match the picture's size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto read = DecodePng(c.bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_NE(std::get<std::string>(read).find(c.reason), std::string::npos) << std::get<std::string>(read);
  }
  test::TempFolder dir;
  // A file that cannot be read must come back as a reason naming its path, not as an exception.
  auto missing = ReadPngFile(dir / "no-such.png");
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_NE(std::get<std::string>(missing).find((dir / "no-such.png").string()), std::string::npos);
}

}  // namespace
}  // namespace tr
