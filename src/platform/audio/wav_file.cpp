/*
 * Builds the whole file in memory, header first and then the samples, and writes it in one go, so
 * the size fields are known before a byte goes out.
 */
#include "platform/audio/wav_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

namespace tr {

namespace {

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

void WriteWav(const AudioClip& clip, const std::filesystem::path& path) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36. For 1000 samples dataBytes is
  // 2000, this field 2036 and the file 2044 bytes long.
  PutU32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  PutU32(bytes, 16);
  PutU16(bytes, 1);  // PCM
  PutU16(bytes, 1);  // mono
  PutU32(bytes, static_cast<std::uint32_t>(clip.sampleRate));
  PutU32(bytes, static_cast<std::uint32_t>(clip.sampleRate) * 2);
  PutU16(bytes, 2);   // block align
  PutU16(bytes, 16);  // bits per sample
  bytes += "data";
  PutU32(bytes, dataBytes);
  for (std::int16_t s : clip.samples) PutU16(bytes, static_cast<std::uint16_t>(s));  // little-endian

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw AudioFileError(path.string() + ": cannot write the sound file: " + std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check below also sees an error that comes up
  // only then.
  out.close();
  if (!out) throw AudioFileError(path.string() + ": writing the sound file failed: " + std::strerror(errno));
}

}  // namespace tr
