/*
 * Renders named clips from a table of synthesis recipes into 16-bit PCM. Name lookups and the
 * public catalogue both come from that one table. Make hands the caller a fresh clip and can be
 * stopped midway through a music theme, while Find renders on the first request and keeps the
 * result in clips_; Get, LengthSeconds and GenerateAll build on Find.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <array>

#include "platform/audio/clip_generators.h"

namespace tr {

namespace {

// One row of the table. For Music, MakeFrom does not call render but goes through MusicTheme,
// which accepts a stop token.
struct Recipe {
  ClipInfo info;
  float peak;  // the clip's level: loops the car sound mixes sit lower than the cues
  synth::Signal (*render)(synth::Random&);
};

// Names must be unique, since a search returns the first match. A music row also needs a name
// MusicTheme knows, or it gets the menu's theme.
constexpr std::array kRecipes{
    Recipe{{"engine-low-accel", ClipKind::Loop}, 0.8f, clips::EngineLowAccel},
    Recipe{{"engine-low-decel", ClipKind::Loop}, 0.8f, clips::EngineLowDecel},
    Recipe{{"engine-high-accel", ClipKind::Loop}, 0.8f, clips::EngineHighAccel},
    Recipe{{"engine-high-decel", ClipKind::Loop}, 0.8f, clips::EngineHighDecel},
    Recipe{{"noise", ClipKind::Loop}, 0.6f, clips::RideNoise},
    Recipe{{"rolling", ClipKind::Loop}, 0.5f, clips::Rolling},
    Recipe{{"brake-squeal-1", ClipKind::OneShot}, 0.7f, clips::BrakeSqueal1},
    Recipe{{"brake-squeal-2", ClipKind::OneShot}, 0.7f, clips::BrakeSqueal2},
    Recipe{{"boost", ClipKind::OneShot}, 0.9f, clips::Boost},
    Recipe{{"jump", ClipKind::OneShot}, 0.9f, clips::Jump},
    Recipe{{"landing", ClipKind::OneShot}, 0.9f, clips::Landing},
    Recipe{{"rising-air", ClipKind::OneShot}, 0.9f, clips::RisingAir},
    Recipe{{"impact", ClipKind::OneShot}, 0.95f, clips::Impact},
    Recipe{{"splash", ClipKind::OneShot}, 0.9f, clips::Splash},
    Recipe{{"water-wash", ClipKind::Loop}, 0.8f, clips::WaterWash},
    Recipe{{"coin", ClipKind::OneShot}, 0.8f, clips::Coin},
    Recipe{{"can-pickup", ClipKind::OneShot}, 0.8f, clips::CanPickup},
    Recipe{{"insert-coin", ClipKind::OneShot}, 0.8f, clips::InsertCoin},
    Recipe{{"coin-accepted", ClipKind::OneShot}, 0.8f, clips::CoinAccepted},
    Recipe{{"selection", ClipKind::OneShot}, 0.7f, clips::Selection},
    Recipe{{"purchase", ClipKind::OneShot}, 0.8f, clips::Purchase},
    Recipe{{"refusal", ClipKind::OneShot}, 0.7f, clips::Refusal},
    Recipe{{"game-over", ClipKind::OneShot}, 0.8f, clips::GameOver},
    Recipe{{"music-menu", ClipKind::Music}, 0.7f, clips::MusicMenu},
    Recipe{{"music-ride", ClipKind::Music}, 0.7f, clips::MusicRide},
    Recipe{{"music-meadow", ClipKind::Music}, 0.7f, clips::MusicMeadow},
    Recipe{{"music-valley", ClipKind::Music}, 0.7f, clips::MusicValley},
    Recipe{{"music-mountain", ClipKind::Music}, 0.7f, clips::MusicMountain},
    Recipe{{"music-village", ClipKind::Music}, 0.7f, clips::MusicVillage},
    Recipe{{"music-city", ClipKind::Music}, 0.7f, clips::MusicCity},
    Recipe{{"music-attract", ClipKind::Music}, 0.7f, clips::MusicAttract},
};

// Copies the infos into an array of their own, because a span of ClipInfo cannot step over the
// other Recipe fields.
constexpr std::array<ClipInfo, kRecipes.size()> MakeCatalogue() {
  std::array<ClipInfo, kRecipes.size()> out{};
  for (std::size_t i = 0; i < kRecipes.size(); ++i) out[i] = kRecipes[i].info;
  return out;
}

constexpr std::array kCatalogue = MakeCatalogue();

// The result points into the constant table and stays valid for the whole run; an unknown name
// gives null.
const Recipe* FindRecipe(std::string_view name) {
  auto it = std::find_if(kRecipes.begin(), kRecipes.end(), [&](const Recipe& r) { return r.info.name == name; });
  return it == kRecipes.end() ? nullptr : &*it;
}

// Nothing once `stop` is asked for: only a theme takes long enough to look.
std::optional<AudioClip> MakeFrom(const Recipe& recipe, const std::stop_token& stop = {}) {
  // Each clip gets its own generator made from its name, so the order of rendering does not affect
  // the sound.
  synth::Random random = synth::Random::ForName(recipe.info.name);
  synth::Signal signal = recipe.info.kind == ClipKind::Music ? clips::MusicTheme(recipe.info.name, random, stop)
                                                             : recipe.render(random);
  // A stopped theme comes back without its signal, so it must not reach the steps below.
  if (stop.stop_requested()) return std::nullopt;
  const bool loops = recipe.info.kind != ClipKind::OneShot;
  // Loops and music keep their edges: fading them would put a dip at every repeat.
  if (!loops) synth::FadeEdges(signal, 0.001, 0.01);
  // Scaling follows the fade, so the peak is set on the signal as it will be heard.
  synth::Normalize(signal, recipe.peak);
  AudioClip clip;
  clip.name = std::string(recipe.info.name);
  clip.sampleRate = synth::kSampleRate;
  clip.loops = loops;
  clip.samples = synth::ToPcm16(signal);
  return clip;
}

}  // namespace

std::span<const ClipInfo> ClipLibrary::Catalogue() { return kCatalogue; }

bool ClipLibrary::Knows(std::string_view name) { return FindRecipe(name) != nullptr; }

std::optional<ClipKind> ClipLibrary::KindOf(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  return recipe ? std::optional(recipe->info.kind) : std::nullopt;
}

std::optional<AudioClip> ClipLibrary::Make(std::string_view name, const std::stop_token& stop) {
  const Recipe* recipe = FindRecipe(name);
  return recipe ? MakeFrom(*recipe, stop) : std::nullopt;
}

const AudioClip* ClipLibrary::Find(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
  const Recipe* recipe = FindRecipe(name);
  if (!recipe) return nullptr;
  // Dereferencing is sound here: the default stop token can never be stopped, so MakeFrom always
  // returns a clip.
  return &clips_.emplace(std::string(name), *MakeFrom(*recipe)).first->second;
}

const AudioClip& ClipLibrary::Get(std::string_view name) {
  const AudioClip* clip = Find(name);
  if (!clip) throw UnknownClip(name);
  return *clip;
}

float ClipLibrary::LengthSeconds(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  // -1 marks an unknown name, which a length of 0 would not tell apart from an empty clip.
  if (!recipe) return -1.0f;
  // A theme not yet rendered has its length looked up, which avoids synthesising over a minute of
  // music just to measure it.
  if (recipe->info.kind == ClipKind::Music && !clips_.contains(name))
    return static_cast<float>(clips::MusicSeconds(name));
  // Other clips are rendered and kept as a side effect. Find cannot return null here, since the
  // recipe exists.
  return Find(name)->lengthSeconds();
}

void ClipLibrary::GenerateAll() {
  // Music waits for its scene (see OpenAlDevice::PreloadClips).
  for (const ClipInfo& info : kCatalogue)
    if (info.kind != ClipKind::Music) Find(info.name);
}

}  // namespace tr
