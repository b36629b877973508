#pragma once
// The synthesis recipe of every clip the game knows. Each returns a float signal at
// synth::kSampleRate; the library scales it to its level and turns it into PCM.
// Loops come back exactly periodic: their last sample leads straight into the first.

#include <stop_token>
#include <string_view>

#include "platform/audio/synth.h"

namespace tr::clips {

using synth::Random;
using synth::Signal;

// Engine layers and ride loops (clips_engine.cpp).
Signal EngineLowAccel(Random& random);
Signal EngineLowDecel(Random& random);
Signal EngineHighAccel(Random& random);
Signal EngineHighDecel(Random& random);
Signal RideNoise(Random& random);
Signal Rolling(Random& random);

// Ride cues (clips_ride.cpp).
Signal BrakeSqueal1(Random& random);
Signal BrakeSqueal2(Random& random);
Signal Boost(Random& random);
Signal Jump(Random& random);
Signal Landing(Random& random);
Signal RisingAir(Random& random);
Signal Impact(Random& random);
Signal Splash(Random& random);
Signal WaterWash(Random& random);  // a loop

// Pickups, menus and the cabinet (clips_interface.cpp).
Signal Coin(Random& random);
Signal CanPickup(Random& random);
Signal InsertCoin(Random& random);
Signal CoinAccepted(Random& random);
Signal Selection(Random& random);
Signal Purchase(Random& random);
Signal Refusal(Random& random);
Signal GameOver(Random& random);

// Music themes, each over a minute long (clips_music.cpp).
Signal MusicMenu(Random& random);
Signal MusicRide(Random& random);
Signal MusicMeadow(Random& random);
Signal MusicValley(Random& random);
Signal MusicMountain(Random& random);
Signal MusicVillage(Random& random);
Signal MusicCity(Random& random);
Signal MusicAttract(Random& random);
// The theme of that clip name (the menu's for a name that is no theme), or nothing once
// `stop` is asked for before it is done.
Signal MusicTheme(std::string_view clip, Random& random, const std::stop_token& stop);
// A theme's length in seconds, known without making it (0 for a name that is no theme).
double MusicSeconds(std::string_view clip);

}  // namespace tr::clips
