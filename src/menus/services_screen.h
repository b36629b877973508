#pragma once
// The local games service's own screens, drawn over the game in the immediate-mode pass
// while the service has one open: the leaderboard (rank, player, lifetime coins; the
// rider's own row marked) and the achievements (one row per course achievement, the
// unlocked ones marked), each with a close button labelled kCloseLabel. While a screen
// is open the scene's own buttons under it take no input.
//
// What is listed is also readable by scenario dumps ("screen", "rows"). Without the
// local games service in the run it shows nothing.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace tr {

class LocalGameServices;

class ServicesScreen : public ComponentOf<ServicesScreen> {
 public:
  static constexpr std::string_view kTypeName = "ServicesScreen";
  static constexpr std::string_view kCloseLabel = "Close";

  // One listed row: its text columns, and whether it is marked (the rider's own score,
  // an unlocked achievement).
  struct Row {
    std::string first, second, third;
    bool marked = false;
  };

  void OnFrame() override;
  void OnImmediateGui() override;
  void Describe(FieldBinder& b) override;
  void Close();

  // "none", "leaderboard" or "achievements".
  std::string screenName() const;
  std::vector<Row> Rows() const;

 private:
  LocalGameServices* service() const;
};

}  // namespace tr
