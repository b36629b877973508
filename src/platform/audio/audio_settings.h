#pragma once
// The [audio] section of settings.ini: the player's volumes, in percent.

#include "platform/audio/audio_mix.h"
#include "platform/core/settings_file.h"

namespace tr {

inline constexpr const char* kAudioSettingsSection = "audio";
inline constexpr int kVolumeStep = 5;  // percent; what the options screen moves by

void DeclareAudioSettings(SettingsFile& settings);
AudioMix ReadAudioMix(const SettingsFile& settings);

}  // namespace tr
