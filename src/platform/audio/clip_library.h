#pragma once
// Every sound clip the game knows, by the kebab-case name scene files use. A clip is
// synthesised the first time it is asked for and kept; GenerateAll() does all but the
// music at once (at start-up, so no frame of a ride waits for synthesis); a theme is
// made when its scene first plays it.

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace tr {

enum class ClipKind { OneShot, Loop, Music };

struct ClipInfo {
  std::string_view name;
  ClipKind kind;
};

class UnknownClip : public std::runtime_error {
 public:
  explicit UnknownClip(std::string_view name) : std::runtime_error("no sound clip named '" + std::string(name) + "'") {}
};

class ClipLibrary {
 public:
  // Every clip name with its kind, in a fixed order.
  static std::span<const ClipInfo> Catalogue();
  static bool Knows(std::string_view name);
  static std::optional<ClipKind> KindOf(std::string_view name);
  // Makes a clip from its recipe, sharing nothing with any other call: safe on any
  // thread, and the same samples every time. Null for a name no recipe knows, and when
  // `stop` is asked for before the clip is done.
  static std::optional<AudioClip> Make(std::string_view name, const std::stop_token& stop = {});

  // Null for a name the library does not know.
  const AudioClip* Find(std::string_view name);
  // Throws UnknownClip for a name the library does not know.
  const AudioClip& Get(std::string_view name);
  void GenerateAll();
  // A clip's length without making it where that is known (the music), else made and
  // measured; negative for a name the library does not know. For a silent device, which
  // only keeps time.
  float LengthSeconds(std::string_view name);
  std::size_t generatedCount() const { return clips_.size(); }

 private:
  std::map<std::string, AudioClip, std::less<>> clips_;
};

}  // namespace tr
