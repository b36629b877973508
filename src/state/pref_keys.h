#pragma once
// The names of every stored setting the game keeps. Keys are case-sensitive and are
// written exactly as here; absent keys read as 0 (int) or 0.0 (float).

#include <string_view>

namespace tr::keys {

// int: spendable coin balance.
inline constexpr std::string_view Coins = "Coins";
// int: lifetime coins earned; only ever grows; the leaderboard score.
inline constexpr std::string_view Coinpoints = "Coinpoints";
// int: vehicle top speed; 76 after first run, 82 after the upgrade (>= 80 counts as bought).
inline constexpr std::string_view TopSpeed = "TopSpeed";
// int: traction level; 1 after first run, 3 after the upgrade (>= 2 counts as bought).
inline constexpr std::string_view Traction = "Traction";
// int: 0 until the main menu has written the first-run upgrades, then 1.
inline constexpr std::string_view FirstTime = "FirstTime";
// int: courses 2..5 bought; written as 2, tested as >= 1. Course 1 has no key.
inline constexpr std::string_view Level2 = "Level2";
inline constexpr std::string_view Level3 = "Level3";
inline constexpr std::string_view Level4 = "Level4";
inline constexpr std::string_view Level5 = "Level5";
// int: energy cans held, i.e. boosts available.
inline constexpr std::string_view LiczbaBoostow = "LiczbaBoostow";
// int: steering: 0 tilt, 1 on-screen arrows.
inline constexpr std::string_view TypSterowania = "TypSterowania";
// int: chosen vehicle: 0 first, 1 second.
inline constexpr std::string_view NumerPojazdu = "NumerPojazdu";
// int: music: 0 on, 1 off.
inline constexpr std::string_view Muzyka = "Muzyka";
// int: extra seconds bought for the next ride.
inline constexpr std::string_view FreeTime = "FreeTime";
// int: extra-reset packs bought for the next ride.
inline constexpr std::string_view ExtraReset = "ExtraReset";
// int: rides started since the main menu last started (advert pacing).
inline constexpr std::string_view Licznikdoreklamy = "Licznikdoreklamy";
// float: calorie total of the statistics panel.
inline constexpr std::string_view kalorie = "kalorie";
// float: lifetime distance in kilometres.
inline constexpr std::string_view przejechaneflofull = "przejechaneflofull";
// float: credit count kept by the course timer.
inline constexpr std::string_view licznik = "licznik";
// float: difficulty as seen by the course timer: > 0.5 easy, < -0.5 normal.
inline constexpr std::string_view wybortrudnosci = "wybortrudnosci";

}  // namespace tr::keys
