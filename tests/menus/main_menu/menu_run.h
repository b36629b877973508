#pragma once
// A headless run of the phone flow's main menu with a scenario, its dumps sorted by kind.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "run_game.h"

namespace tr::test {

struct MenuRun {
  GameRun run;
  // The dump of that kind and subject ("prefs" has no subject) made at that frame.
  nlohmann::json At(const std::string& kind, long frame, const std::string& subject = "") const;
  // Stored keys at that frame: key -> value.
  nlohmann::json Prefs(long frame) const;
  nlohmann::json Field(const std::string& field, long frame) const;
  bool Active(const std::string& object, long frame) const;
  std::string Text(const std::string& object, long frame) const;
};

// Runs the menu on 0.02 s frames (50 frames a second) in `data`, for as many frames as
// the script needs and a few more; the phone flow unless another scene list is given.
MenuRun RunMenu(const std::filesystem::path& data, const std::string& script, const std::filesystem::path& flow = {});

}  // namespace tr::test
