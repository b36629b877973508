/*
 * Draws the leaderboard or the achievement list that the local games service has open, and closes
 * it again on a key, a pad button or a click. It keeps no state of its own: the service decides
 * which screen is open, and closing only tells the service so. OnFrame handles the keys and
 * OnImmediateGui does the drawing, each asking the service afresh. Drawing and scenario dumps both
 * take their list from Rows(), so they agree on its content.
 */
#include "menus/services_screen.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "menus/game_services_ids.h"
#include "platform/core/engine.h"
#include "platform/render/screen.h"
#include "platform/services/local_game_services.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/interface_focus.h"

namespace tr {

namespace {

constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.72f};
constexpr Color kCard{0.06f, 0.09f, 0.16f, 0.97f};
constexpr Color kRowShade{1.0f, 1.0f, 1.0f, 0.06f};
constexpr Color kMarkedRow{1.0f, 0.8f, 0.2f, 0.28f};
constexpr Color kAccent{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kMuted{0.7f, 0.75f, 0.85f, 1.0f};
constexpr Color kGood{0.45f, 0.95f, 0.5f, 1.0f};
// Limits the drawing only; Rows() and the dump still carry the full list.
constexpr int kMaxRows = 8;

// The id is a pointer to a member, not a string, so this table can be a compile-time constant
// while the id itself is read from the run's GameServicesIds.
struct CourseAchievement {
  std::string GameServicesIds::*id;
  const char* title;
  const char* how;
};

// In course order; course 5 has none.
constexpr CourseAchievement kAchievements[] = {
    {&GameServicesIds::achievement_easy_trail, "EASY TRAIL", "Win course 1"},
    {&GameServicesIds::achievement_green_valley, "GREEN VALLEY", "Win course 2"},
    {&GameServicesIds::achievement_rocky_moountain, "ROCKY MOUNTAIN", "Win course 3"},
    {&GameServicesIds::achievement_hill_city, "HILL CITY", "Win course 4"},
};

}  // namespace

// Null both when no games service is registered and when the registered one is of another type, so
// callers must test the result before use.
LocalGameServices* ServicesScreen::service() const {
  return dynamic_cast<LocalGameServices*>(engine().FindService<GameServices>());
}

// A missing service and a closed screen both give "none", which lets OnFrame cover the two cases
// with one test.
std::string ServicesScreen::screenName() const {
  const LocalGameServices* s = service();
  if (!s) return "none";
  switch (s->screen()) {
    case ServiceScreen::Leaderboard: return "leaderboard";
    case ServiceScreen::Achievements: return "achievements";
    default: return "none";
  }
}

// Builds the list anew on each call from what the service holds at that moment. It is empty
// without the service or with no screen open.
std::vector<ServicesScreen::Row> ServicesScreen::Rows() const {
  std::vector<Row> rows;
  const LocalGameServices* s = service();
  if (!s) return rows;
  if (s->screen() == ServiceScreen::Leaderboard) {
    for (const LeaderboardRow& r : s->LeaderboardRows(s->screenLeaderboardId()))
      rows.push_back({std::to_string(r.rank), r.userName, std::to_string(r.score), r.localPlayer});
  } else if (s->screen() == ServiceScreen::Achievements) {
    const GameServicesIds& ids = GameServicesIdsOf(engine());
    const std::vector<AchievementRow> mine = s->AchievementRows();
    // The table drives the list, not the service's rows: there is one row per entry, in course
    // order, and an achievement the service has no row for shows as locked. If the service knows
    // only course 2's award, as unlocked, the second of the four rows reads UNLOCKED and the
    // others LOCKED.
    for (const CourseAchievement& a : kAchievements) {
      const std::string& id = ids.*(a.id);
      const auto it = std::find_if(mine.begin(), mine.end(), [&](const AchievementRow& r) { return r.achievementId == id; });
      // The end test has to come first, since an id that was not found leaves nothing to
      // dereference.
      const bool unlocked = it != mine.end() && it->unlocked;
      rows.push_back({a.title, a.how, unlocked ? "UNLOCKED" : "LOCKED", unlocked});
    }
  }
  return rows;
}

// Leaves before CoverForKeys when nothing is open, so that call is made only in frames where a
// screen is shown.
void ServicesScreen::OnFrame() {
  if (screenName() == "none") return;
  // Its only button is Close: Return, Escape and the pad's A and B all close it.
  const std::optional<UiCommand> key = CoverForKeys(engine());
  if (key && (*key == UiCommand::Press || *key == UiCommand::Back || *key == UiCommand::Pause)) Close();
}

void ServicesScreen::OnImmediateGui() {
  const LocalGameServices* s = service();
  if (!s || s->screen() == ServiceScreen::None) return;
  const bool leaderboard = s->screen() == ServiceScreen::Leaderboard;
  // The window registers its screen; without one the headless size applies.
  const Screen* registered = engine().FindService<Screen>();
  // Works on a copy, so a default Screen can stand in when none is registered.
  const Screen screen = registered ? *registered : Screen();
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  // Sizes below are multiplied by u, so the layout scales with the height alone: at 1080 pixels u
  // is 1.5 and the card is 900 high and at most 1140 wide.
  const float u = h / 720.0f;  // reference pixels of a 720-pixel-high screen
  ImmediateGui& gui = ImmediateGuiOf(engine());

  gui.Box({0, 0, w, h}, kDim, 0);
  // On a narrow screen the card shrinks to leave 20 reference pixels at each side: 600 by 720
  // gives a 560-wide card at x = 20.
  const float cardW = std::min(w - 40 * u, 760 * u), cardH = 600 * u;
  const float x = (w - cardW) * 0.5f, y = (h - cardH) * 0.5f;
  gui.Box({x, y, cardW, cardH}, kCard, 18 * u);
  gui.DrawPicture({x + 28 * u, y + 22 * u, 56 * u, 56 * u}, PictureRef{leaderboard ? "podium" : "trophy"});
  gui.StyledLabel({x + 100 * u, y + 22 * u, cardW - 130 * u, 56 * u}, leaderboard ? "LEADERBOARD" : "ACHIEVEMENTS",
                  {GuiTextStyle::Align::MiddleLeft, 44 * u, kAccent});
  // Being signed out takes precedence over either screen's own subtitle, but the rows below are
  // still listed.
  const std::string subtitle = !s->signedIn()    ? "Not signed in"
                               : leaderboard     ? "Best riders by lifetime coins"
                                                 : "Win a course to unlock its award";
  gui.StyledLabel({x + 100 * u, y + 78 * u, cardW - 130 * u, 28 * u}, subtitle,
                  {GuiTextStyle::Align::MiddleLeft, 20 * u, kMuted});

  const std::vector<Row> rows = Rows();
  const float rowH = 50 * u, top = y + 124 * u, left = x + 28 * u, inner = cardW - 56 * u;
  if (rows.empty())
    gui.StyledLabel({left, top, inner, rowH}, leaderboard ? "No scores yet: ride and press the leaderboard again"
                                                          : "No achievements",
                    {GuiTextStyle::Align::MiddleCenter, 24 * u, kMuted});
  for (std::size_t i = 0; i < rows.size() && i < kMaxRows; ++i) {
    const Row& r = rows[i];
    // Rows are 54 reference pixels apart, 50 of height and 4 of gap, so the third one (i = 2)
    // starts 108 below the first.
    const float ry = top + static_cast<float>(i) * (rowH + 4 * u);
    // Only the leaderboard colours a marked row's background; an unlocked achievement stands out
    // by its star and brighter text instead.
    gui.Box({left, ry, inner, rowH}, r.marked && leaderboard ? kMarkedRow : kRowShade, 10 * u);
    if (leaderboard) {
      gui.StyledLabel({left + 14 * u, ry, 60 * u, rowH}, r.first, {GuiTextStyle::Align::MiddleLeft, 28 * u, kAccent});
      gui.StyledLabel({left + 80 * u, ry, inner * 0.55f, rowH}, r.marked ? r.second + "  (YOU)" : r.second,
                      {GuiTextStyle::Align::MiddleLeft, 26 * u, Color::White()});
      // The last columns are placed back from the right edge, which keeps the coin and the score
      // together whatever the card's width.
      gui.DrawPicture({left + inner - 210 * u, ry + 9 * u, 32 * u, 32 * u}, PictureRef{"coin"});
      gui.StyledLabel({left + inner - 170 * u, ry, 160 * u, rowH}, r.third,
                      {GuiTextStyle::Align::MiddleLeft, 28 * u, Color::White()});
    } else {
      gui.DrawPicture({left + 10 * u, ry + 7 * u, 36 * u, 36 * u}, PictureRef{r.marked ? "star" : "lock"});
      gui.StyledLabel({left + 60 * u, ry, inner * 0.45f, rowH}, r.first,
                      {GuiTextStyle::Align::MiddleLeft, 26 * u, r.marked ? Color::White() : kMuted});
      gui.StyledLabel({left + inner * 0.5f, ry, inner * 0.3f, rowH}, r.second,
                      {GuiTextStyle::Align::MiddleLeft, 20 * u, kMuted});
      gui.StyledLabel({left + inner * 0.78f, ry, inner * 0.22f, rowH}, r.third,
                      {GuiTextStyle::Align::MiddleLeft, 22 * u, r.marked ? kGood : kMuted});
    }
  }
  // Handled after the rows, so a click that closes the screen does not cut short the list drawn in
  // this pass.
  if (gui.Button({x + (cardW - 220 * u) * 0.5f, y + cardH - 78 * u, 220 * u, 58 * u}, kCloseLabel)) Close();
}

// Shared by the keys, the drawn button and the dump operation; does nothing without the service.
void ServicesScreen::Close() {
  if (LocalGameServices* s = service()) s->CloseScreen();
}

void ServicesScreen::Describe(FieldBinder& b) {
  b.Property("screen", [this] { return nlohmann::json(screenName()); });
  // Evaluated when the property is read, so a dump shows the service's current rows, including
  // those beyond kMaxRows.
  b.Property("rows", [this] {
    nlohmann::json out = nlohmann::json::array();
    for (const Row& r : Rows()) out.push_back({{"columns", {r.first, r.second, r.third}}, {"marked", r.marked}});
    return out;
  });
  b.Operation("Close", [this] { Close(); });
}

}  // namespace tr
