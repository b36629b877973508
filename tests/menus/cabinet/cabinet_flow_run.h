#pragma once
// Headless runs of the real cabinet flow (content/cabinet.json: attract screen 0, start
// screen 1, easy course 2, normal course 6, service menu) on a data folder that outlives
// the run, so that a test can run the game again on it and read the bookkeeping back
// with --bookkeeping, as an operator's script would.
//
// With --frame-dt 0.02 a start accepted in frame f loads the course at the end of frame
// f + 1550 (31 s of instructions).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinet_run.h"
#include "run_game.h"
#include "scenario_dumps.h"

namespace tr::test {

constexpr long kInstructionFrames = 1550;

class CabinetFolder {
 public:
  std::filesystem::path data() const { return folder_ / "data"; }

  // One headless run of the cabinet flow on this folder.
  CabinetRun Run(const Script& script, const std::vector<std::string>& extra = {}) {
    auto file = folder_.Write("run" + std::to_string(runs_++) + ".scenario", script.str());
    std::vector<std::string> args{"--headless", "--flow",     "cabinet",    "--data-dir",
                                  data().string(), "--frame-dt", "0.02", "--script", file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    CabinetRun r;
    r.run = RunGame(args);
    r.Index(r.run);
    return r;
  }

  // What `trailrider --flow cabinet --data-dir DIR --bookkeeping` prints.
  nlohmann::json Bookkeeping() const {
    GameRun run = RunGame({"--flow", "cabinet", "--data-dir", data().string(), "--bookkeeping"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
    return nlohmann::json::parse(run.out, nullptr, false);
  }

 private:
  TempFolder folder_;
  int runs_ = 0;
};

}  // namespace tr::test
