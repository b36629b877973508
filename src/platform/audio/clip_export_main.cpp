// Writes every clip the game synthesises as a .wav file, to listen to them:
//   audio_clip_export DIR [NAME...]
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/clip_library.h"
#include "platform/audio/wav_file.h"

// Writes the whole catalogue, or just the named clips, and carries on after a clip fails. It
// returns 2 when no folder is given, 1 when the folder or some clip failed, and 0 when all were
// written.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR [CLIP...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // A folder that already exists leaves ec clear, so exporting again into it works.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "%s: cannot make the folder: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  tr::ClipLibrary library;
  auto write = [&](std::string_view name) {
    const tr::AudioClip* clip = library.Find(name);
    if (!clip) {
      std::fprintf(stderr, "no clip named '%s'\n", std::string(name).c_str());
      return false;
    }
    const std::filesystem::path file = dir / (std::string(name) + ".wav");
    try {
      tr::WriteWav(*clip, file);
    } catch (const tr::AudioFileError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return false;
    }
    std::printf("%s  %.2f s\n", file.string().c_str(), clip->lengthSeconds());
    return true;
  };
  bool ok = true;
  if (argc == 2) {
    // write() stands left of && so that it runs even when ok is already false; swapped, the first
    // failure would skip the rest.
    for (const tr::ClipInfo& info : tr::ClipLibrary::Catalogue()) ok = write(info.name) && ok;
  } else {
    for (int i = 2; i < argc; ++i) ok = write(argv[i]) && ok;
  }
  return ok ? 0 : 1;
}
