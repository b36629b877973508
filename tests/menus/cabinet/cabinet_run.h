#pragma once
// Headless runs of the cabinet fixture (tests/fixtures/cabinet: the game's attract and
// start screens at 0 and 1, stand-in courses "easy_course" at 2 and "normal_course" at 6,
// the statistics, music and overlay screens at 7, 8 and 9, the service menu at 11), one
// fresh data folder each.
//
// With --frame-dt 0.02 a wait of s seconds begun in frame f ends in frame f + 50 s; a
// dump at the start of frame f shows what frame f-1 left.

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "run_game.h"
#include "scenario_dumps.h"

namespace tr::test {

class Script : public ScenarioScript<Script> {
 public:
  Script& Coin(long frame) { return Tap(frame, "joystick button 0"); }
  Script& StartButton(long frame) { return Tap(frame, "joystick button 3"); }
};

struct CabinetRun : DumpIndex {
  GameRun run;
};

inline CabinetRun RunCabinet(int scene, const Script& script, const std::string& frameDt = "0.02") {
  TempFolder folder;
  auto file = folder.Write("cabinet.scenario", script.str());
  CabinetRun r;
  r.run = RunGame({"--headless", "--flow", FixturePath("cabinet/list.json").string(), "--scene", std::to_string(scene),
                   "--data-dir", (folder / "data").string(), "--frame-dt", frameDt, "--script", file.string()});
  r.Index(r.run);
  return r;
}

}  // namespace tr::test
