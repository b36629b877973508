/*
 * Decodes PNG bytes in two stages. The chunk walk checks each chunk's CRC, takes the picture's
 * size from IHDR and joins the IDAT data into one zlib stream; then the stored blocks are
 * unpacked, checked against their Adler-32 and stripped of the filter byte before each row. Every
 * refusal comes back as a sentence in place of the image, and ReadPngFile puts the file's name in
 * front of it.
 */
#include "platform/render/png_reader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tr {

namespace {

std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::variant<RgbImage, std::string> DecodePng(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t size = text.size();
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return std::string("not a PNG file");
  RgbImage image;
  std::string zlib;
  bool header = false;
  for (std::size_t at = 8;;) {
    // Twelve bytes is the smallest chunk: length, type and CRC around no data. The offset never
    // passes the size, so the subtraction cannot wrap.
    if (size - at < 12) return "cut short at byte " + std::to_string(at);
    const std::size_t length = BigEndian(bytes + at);
    // Compared by subtraction because adding a huge length to the offset could wrap where size_t
    // has 32 bits. Past this line the data and its CRC lie within the bytes.
    if (size - at - 12 < length) return "a chunk runs past the end at byte " + std::to_string(at);
    const std::string type(reinterpret_cast<const char*>(bytes + at + 4), 4);
    const std::uint8_t* data = bytes + at + 8;
    // The CRC covers the type and the data but not the length field, hence four bytes more than
    // the chunk's length.
    if (Crc32(bytes + at + 4, length + 4) != BigEndian(data + length))
      return "the " + type + " chunk at byte " + std::to_string(at) + " is damaged (CRC)";
    at += 12 + length;
    if (type == "IHDR") {
      if (length != 13) return std::string("the header chunk has the wrong length");
      const std::uint32_t w = BigEndian(data), h = BigEndian(data + 4);
      if (w == 0 || h == 0 || w > kLargestPngSide || h > kLargestPngSide)
        return "a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is out of range";
      if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return std::string("not 8-bit RGB without interlace");
      image.width = static_cast<int>(w);
      image.height = static_cast<int>(h);
      header = true;
    } else if (type == "IDAT") {
      if (!header) return std::string("pixel data before the header");
      // One zlib stream may be split between IDAT chunks at any byte, even inside a block's
      // header, so nothing is unpacked until all are joined.
      zlib.append(reinterpret_cast<const char*>(data), length);
    } else if (type == "IEND") {
      break;
    }
  }
  if (!header) return std::string("no header chunk");
  const auto* z = reinterpret_cast<const std::uint8_t*>(zlib.data());
  // Six bytes are the two of the header and the four of the Adler-32. The low four bits must say
  // deflate, the pair must divide by 31 (0x7801 is 30721, or 31 times 991), and bit 0x20 would ask
  // for a preset dictionary.
  if (zlib.size() < 6 || (z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[1] & 0x20) != 0)
    return std::string("the pixel data is not a zlib stream");
  const std::size_t row = static_cast<std::size_t>(image.width) * 3;
  // Each row has one filter byte in front: a 2x2 picture needs (6 + 1) * 2 = 14 bytes.
  const std::size_t expected = (row + 1) * static_cast<std::size_t>(image.height);
  std::vector<std::uint8_t> raw;
  raw.reserve(expected);
  std::size_t at = 2;
  for (bool last = false; !last;) {
    if (zlib.size() - at < 5) return std::string("the pixel data is cut short");
    last = (z[at] & 1) != 0;
    // Stored blocks end on a byte boundary, so each block's header starts on a fresh byte and can
    // be read as five whole bytes.
    if ((z[at] >> 1) != 0) return std::string("compressed pixel data (only stored blocks are read)");
    const std::size_t len = z[at + 1] | (std::size_t{z[at + 2]} << 8);
    const std::size_t nlen = z[at + 3] | (std::size_t{z[at + 4]} << 8);
    if ((len ^ 0xFFFF) != nlen) return std::string("a block's length check fails");
    at += 5;
    // The second test keeps the output from ever growing past the expected size, which also keeps
    // its own subtraction from wrapping.
    if (zlib.size() - at < len || expected - raw.size() < len)
      return std::string("a block runs past the pixel data");
    raw.insert(raw.end(), z + at, z + at + len);
    at += len;
  }
  // Exactly the four checksum bytes must remain, which makes the read of them below stay in
  // bounds.
  if (zlib.size() - at != 4) return std::string("bytes after the pixel data");
  if (raw.size() != expected) return std::string("the pixel data does not match the picture's size");
  if (BigEndian(z + at) != Adler32(raw.data(), raw.size())) return std::string("the pixel data is damaged (Adler-32)");
  image.pixels.reserve(row * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const std::size_t start = (row + 1) * static_cast<std::size_t>(y);
    if (raw[start] != 0) return "row " + std::to_string(y) + " is filtered (only unfiltered rows are read)";
    image.pixels.insert(image.pixels.end(), raw.begin() + static_cast<std::ptrdiff_t>(start + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>(start + 1 + row));
  }
  return image;
}

std::variant<RgbImage, std::string> ReadPngFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot be opened";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return file.string() + ": cannot be read";
  // An empty file gives an empty string here, which the signature check refuses.
  auto decoded = DecodePng(bytes.str());
  if (auto* why = std::get_if<std::string>(&decoded)) return file.string() + ": " + *why;
  return decoded;
}

}  // namespace tr
