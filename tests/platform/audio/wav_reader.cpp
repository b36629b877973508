/*
 * Loads a whole file into memory and walks its chunks until the sample data is reached. The format
 * chunk has to come first, since it gives the channel count that sets the frame size. The failures
 * detected here are reported in the result's error text, and the rate and channels may already be
 * filled in by then, so check error first.
 */
#include "wav_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace tr::testing {

namespace {

// Little-endian: bytes 44 AC 00 00 give 44100. The unsigned cast stops bytes above 7F from being
// sign-extended. The caller makes sure four bytes exist.
std::uint32_t U32(const std::string& d, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
  return v;
}

std::uint16_t U16(const std::string& d, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8));
}

}  // namespace

WavData ReadWav(const std::filesystem::path& path) {
  WavData out;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = path.string() + ": cannot open";
    return out;
  }
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) {
    out.error = path.string() + ": not a RIFF/WAVE file";
    return out;
  }
  int bits = 0;
  std::size_t at = 12;
  while (at + 8 <= d.size()) {
    const std::string id = d.substr(at, 4);
    std::size_t size = U32(d, at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt " && body + 16 <= d.size()) {
      std::uint16_t format = U16(d, body);
      out.channels = U16(d, body + 2);
      out.sampleRate = static_cast<int>(U32(d, body + 4));
      bits = U16(d, body + 14);
      if (format == 0xFFFE && size >= 40) format = U16(d, body + 24);  // sub-format GUID starts with the tag
      if (format != 1 || bits != 16) {
        out.error = path.string() + ": not 16-bit PCM (format " + std::to_string(format) + ", " + std::to_string(bits) +
                    " bits)";
        return out;
      }
    } else if (id == "data") {
      if (out.channels <= 0) {
        out.error = path.string() + ": data before fmt";
        return out;
      }
      size = std::min(size, d.size() - body);  // a writer killed early leaves a short file
      const std::size_t frame = 2 * static_cast<std::size_t>(out.channels);
      // Steps by whole frames and reads only the first channel; an incomplete last frame is
      // dropped. Ten bytes of stereo give two samples, from offsets 0 and 4.
      for (std::size_t i = 0; i + frame <= size; i += frame)
        out.samples.push_back(static_cast<std::int16_t>(U16(d, body + i)));
      return out;
    }
    // Chunks start on even offsets, so an odd size has a pad byte: a body at 20 with size 5 puts
    // the next chunk at 26.
    at = body + size + (size & 1);
  }
  out.error = path.string() + ": no data chunk";
  return out;
}

}  // namespace tr::testing
