/*
 * Encodes an RGB picture as a PNG without compressing it. EncodePng lays out the rows, StoredZlib
 * wraps them in stored blocks, and PutChunk frames the header, pixels and end mark with lengths
 * and CRCs. The whole file is built in memory before WritePngFile opens its target. DecodePng
 * checks its input with the same two checksum functions, so a change to either affects reading as
 * well as writing.
 */
#include "platform/render/png_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace tr {

namespace {

// A stored block gives its length in 16 bits, so longer data must be split.
constexpr std::size_t kMaxStoredBlock = 65535;

// Entry n is what byte n leaves after eight shifts, low bit first, so Crc32 can take a byte at a
// time. Entry 128 shifts down to 1 in seven steps and the eighth turns it into 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The type is a four-letter literal with its terminator, which is not written.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Kept as an offset, not a pointer, because the inserts below may move the buffer.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(out.data() + typeAt, 4 + data.size()));
}

// A zlib stream of stored deflate blocks around the raw bytes.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> z;
  // Five header bytes for each full block, and 16 to cover the last block's header, the two bytes
  // in front and the Adler-32.
  z.reserve(raw.size() + raw.size() / kMaxStoredBlock * 5 + 16);
  z.push_back(0x78);  // deflate, 32 KiB window
  z.push_back(0x01);  // no preset dictionary; header checksum makes 0x7801 a multiple of 31
  std::size_t at = 0;
  // The body runs at least once, so even empty input gets the final block a deflate stream must
  // have. 70000 bytes become blocks of 65535 and 4465, with only the second marked last.
  do {
    const std::size_t len = std::min(kMaxStoredBlock, raw.size() - at);
    const bool last = at + len == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
    z.push_back(static_cast<std::uint8_t>(len & 0xFF));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    // The length again with its bits flipped, which a reader compares with the first copy.
    z.push_back(static_cast<std::uint8_t>(~len & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + len));
    at += len;
  } while (at < raw.size());
  PutBigEndian(z, Adler32(raw.data(), raw.size()));
  return z;
}

}  // namespace

// Inverted on the way in and out, so passing one part's result as `crc` for the next gives the
// checksum of both joined.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// The low half sums the bytes and the high half sums those running sums, which makes the order
// count. Starting from 1, the single byte 97 gives 98 in both halves, 0x00620062.
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = adler & 0xFFFFu, b = adler >> 16;
  while (size > 0) {
    // 5552 bytes is the most that cannot overflow 32 bits before the modulo.
    const std::size_t n = std::min<std::size_t>(size, 5552);
    for (std::size_t i = 0; i < n; ++i) {
      a += data[i];
      b += a;
    }
    a %= kMod;
    b %= kMod;
    data += n;
    size -= n;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  // The signs are tested first, since a negative side would turn into a huge number in the casts.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
    throw std::invalid_argument("PNG image size does not match its pixels");
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // filter: none
    auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(image.width));
  PutBigEndian(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

std::optional<std::string> WritePngFile(const std::filesystem::path& file, const RgbImage& image) {
  // Encoded before the file is opened: a picture that does not fit its size throws here and leaves
  // an existing file as it was.
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return file.string() + ": cannot open for writing (" + std::strerror(errno) + ")";
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a late failure such as a full disk shows in the
  // test below.
  out.close();
  if (!out) return file.string() + ": write failed (" + std::strerror(errno) + ")";
  return std::nullopt;
}

}  // namespace tr
