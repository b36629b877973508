/*
 * Decodes a PNG in three passes: it walks the chunks and joins the IDAT data, unwraps the stored
 * blocks into raw rows, then strips the filter byte from each row to leave packed RGB. The first
 * mismatch ends the work with a reason, so a caller gets either a whole picture or a string. The
 * helpers keep no state between calls.
 */
#include "png_reader.h"

#include <cstring>

namespace tr::test {

namespace {

std::uint32_t BitwiseCrc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::uint32_t SlowAdler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    // Reducing after each byte keeps both sums below 65521, so neither can overflow and b fits the
    // upper half of the result.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::variant<DecodedPng, std::string> DecodeStoredPng(const std::string& text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t size = text.size();
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return std::string("no PNG signature");
  DecodedPng png;
  std::vector<std::uint8_t> zlib;
  bool ended = false;
  for (std::size_t at = 8; !ended;) {
    if (at + 12 > size) return std::string("truncated chunk at byte ") + std::to_string(at);
    const std::uint32_t length = BigEndian(bytes + at);
    if (at + 12 + length > size) return std::string("chunk past the end at byte ") + std::to_string(at);
    const std::string type(reinterpret_cast<const char*>(bytes + at + 4), 4);
    const std::uint8_t* data = bytes + at + 8;
    if (BitwiseCrc32(bytes + at + 4, length + 4) != BigEndian(data + length)) return "bad CRC in " + type;
    if (type == "IHDR") {
      if (length != 13) return std::string("IHDR length");
      png.width = static_cast<int>(BigEndian(data));
      png.height = static_cast<int>(BigEndian(data + 4));
      if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return std::string("not 8-bit RGB without interlace");
    } else if (type == "IDAT") {
      zlib.insert(zlib.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  // Two header bytes and four of Adler-32 are the least there can be. The header read as one
  // number must divide by 31: 0x7801 is 30721, or 31 x 991.
  if (zlib.size() < 6 || zlib[0] != 0x78 || ((zlib[0] << 8) | zlib[1]) % 31 != 0) return std::string("bad zlib header");
  std::vector<std::uint8_t> raw;
  std::size_t at = 2;
  for (bool last = false; !last;) {
    if (at + 5 > zlib.size()) return std::string("truncated deflate block");
    last = (zlib[at] & 1) != 0;
    // Above the last-block bit sit the block type and padding; a compressed block has a type other
    // than zero and is turned away here.
    if ((zlib[at] >> 1) != 0) return std::string("not a stored deflate block");
    const std::size_t len = zlib[at + 1] | (zlib[at + 2] << 8);
    const std::size_t nlen = zlib[at + 3] | (zlib[at + 4] << 8);
    if ((len ^ 0xFFFF) != nlen) return std::string("block length check fails");
    at += 5;
    if (at + len > zlib.size()) return std::string("block past the end");
    raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at),
               zlib.begin() + static_cast<std::ptrdiff_t>(at + len));
    at += len;
  }
  if (at + 4 != zlib.size()) return std::string("bytes after the deflate stream");
  if (BigEndian(zlib.data() + at) != SlowAdler32(raw)) return std::string("bad Adler-32");
  const std::size_t row = static_cast<std::size_t>(png.width) * 3;
  // Also catches a file without IHDR, whose sizes stay 0, and sizes past the int range, which turn
  // negative. For 2 x 2 pixels row is 6 and raw must hold 14 bytes.
  if (png.width <= 0 || png.height <= 0 || raw.size() != (row + 1) * static_cast<std::size_t>(png.height))
    return std::string("pixel data does not match the size");
  for (int y = 0; y < png.height; ++y) {
    const std::size_t start = (row + 1) * static_cast<std::size_t>(y);
    if (raw[start] != 0) return std::string("row filter is not 'none'");
    png.rgb.insert(png.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(start + 1),
                   raw.begin() + static_cast<std::ptrdiff_t>(start + 1 + row));
  }
  return png;
}

}  // namespace tr::test
