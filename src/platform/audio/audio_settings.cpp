/*
 * Declares the three volume percentages and reads them back as the gains of an AudioMix. Reading
 * names no default of its own and relies on the declared 100.
 */
#include "platform/audio/audio_settings.h"

namespace tr {

void DeclareAudioSettings(SettingsFile& settings) {
  settings.DescribeSection(kAudioSettingsSection,
                           "Volumes in percent, as the options screen sets them. The music switch of the main\n"
                           "menu's settings still turns the music off whatever its volume.");
  settings.DeclareInt(kAudioSettingsSection, "master_volume", 100, 0, 100, "Everything the game plays.");
  settings.DeclareInt(kAudioSettingsSection, "music_volume", 100, 0, 100, "The menus' and rides' music.");
  settings.DeclareInt(kAudioSettingsSection, "effects_volume", 100, 0, 100,
                      "Every other sound: the engine, tyres, coins, buttons.");
}

AudioMix ReadAudioMix(const SettingsFile& settings) {
  const auto share = [&](const char* key) { return static_cast<float>(settings.GetInt(kAudioSettingsSection, key)) / 100.0f; };
  // The values fill AudioMix by position, so they must stay in its order: master, music, effects.
  // A stored 35 becomes 0.35.
  return {share("master_volume"), share("music_volume"), share("effects_volume")};
}

}  // namespace tr
