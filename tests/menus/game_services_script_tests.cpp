// The games-services glue: the sign-in on creation and the static operations.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "menus/game_services_ids.h"
#include "menus/game_services_script.h"
#include "platform/core/engine.h"
#include "platform/services/local_game_services.h"
#include "run_game.h"

namespace tr {
namespace {

using Calls = std::vector<std::string>;

// Records what the glue asks; every report's outcome is a failure, which the glue must ignore.
class RecordingServices : public GameServices {
 public:
  // The application id returned here must turn up again in the Initialise entry, which shows that
  // the glue passes on the service's own configuration.
  GameServicesConfiguration DefaultConfiguration() override {
    calls.push_back("DefaultConfiguration");
    return {"recording.app"};
  }
  void Initialise(const GameServicesConfiguration& c) override { calls.push_back("Initialise " + c.applicationId); }
  // This is the one place where `active` becomes true. Until then IsActive answers false and the
  // glue's operations must throw.
  void Activate() override {
    calls.push_back("Activate");
    active = true;
  }
  bool IsActive() const override { return active; }
  // Answers before returning unless holdSignIn is set. In that case the callback is kept, so a
  // test can choose when the answer arrives.
  void AuthenticateLocalPlayer(Callback done) override {
    calls.push_back("Authenticate");
    if (holdSignIn)
      heldSignIn = std::move(done);
    else
      done(signInSucceeds);
  }
  std::string LocalUserName() const override { return "alice"; }
  std::string LocalUserId() const override { return "local-0123"; }
  bool LocalUserUnderage() const override { return underage; }
  void ReportScore(std::int64_t score, const std::string& id, Callback done) override {
    calls.push_back("ReportScore " + id + " " + std::to_string(score));
    done(false);
  }
  // The progress value goes into a list of its own, so it is compared as a number and not through
  // its text form.
  void ReportProgress(const std::string& id, double progress, Callback done) override {
    calls.push_back("ReportProgress " + id);
    progresses.push_back(progress);
    done(false);
  }
  void IncrementAchievement(const std::string& id, int steps, Callback done) override {
    calls.push_back("IncrementAchievement " + id + " " + std::to_string(steps));
    done(false);
  }
  void ShowLeaderboardUI(const std::string& id) override { calls.push_back("ShowLeaderboardUI " + id); }
  void ShowAchievementsUI() override { calls.push_back("ShowAchievementsUI"); }

  // All the calls share one list, so a test checks their order across methods as well as their
  // arguments.
  Calls calls;
  std::vector<double> progresses;
  bool active = false;
  bool signInSucceeds = true;
  bool underage = false;
  bool holdSignIn = false;
  Callback heldSignIn;
};

class GlueTest : public ::testing::Test {
 protected:
  // The creation step is over when this returns, so a test that wants a sign-in must register its
  // service first. The object is returned so that a test can destroy it.
  SceneObject& CreateScript() {
    SceneObject& o = engine.CreateObject("GamesService");
    o.AddComponent<GameServicesScript>();
    engine.RunFrame(1.0 / 60);
    return o;
  }

  // The order of these members matters: the log writes to logText and the engine holds a pointer
  // to the log, so each must be built before, and destroyed after, the one that uses it.
  std::ostringstream logText;
  Log log{logText};
  Engine engine{EngineServices{.log = &log}};
  RecordingServices service;
};

// `lines` holds log entries, not lines of text: the user details are one entry with line breaks
// inside it. PrintTo makes a failure show the case's name.
struct SignInCase {
  const char* name;
  bool succeeds, underage;
  std::vector<std::string> lines;
  friend void PrintTo(const SignInCase& c, std::ostream* out) { *out << c.name; }
};

class SignInTest : public GlueTest, public ::testing::WithParamInterface<SignInCase> {};

// The four calls must come in exactly this order, because the configuration is needed to
// initialise and the service must be active before the sign-in. A failed sign-in makes the same
// calls and differs only in what is logged.
TEST_P(SignInTest, CreationConnectsActivatesSignsInAndLogsTheOutcome) {
  service.signInSucceeds = GetParam().succeeds;
  service.underage = GetParam().underage;
  engine.SetService<GameServices>(&service);
  CreateScript();
  EXPECT_EQ(service.calls, (Calls{"DefaultConfiguration", "Initialise recording.app", "Activate", "Authenticate"}));
  EXPECT_EQ(log.recent(), GetParam().lines);
  std::string text;
  for (const auto& l : GetParam().lines) text += l + "\n";
  // Each entry reaches the stream as it is, with one line break after it and no prefix.
  EXPECT_EQ(logText.str(), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignInTest,
                         ::testing::Values(SignInCase{"Success",
                                                      true,
                                                      false,
                                                      {"Authentication successful",
                                                       "Username: alice\nUser ID: local-0123\nIsUnderage: False"}},
                                           SignInCase{"SuccessUnderage",
                                                      true,
                                                      true,
                                                      {"Authentication successful",
                                                       "Username: alice\nUser ID: local-0123\nIsUnderage: True"}},
                                           SignInCase{"Failure", false, false, {"Authentication failed"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sign-in callback can outlive the component that asked for it, so it must not depend on that
// component. The frame after Destroy lets the removal finish before the held answer is given.
TEST_F(GlueTest, ASignInThatAnswersAfterTheComponentIsGoneStillLogs) {
  service.holdSignIn = true;
  engine.SetService<GameServices>(&service);
  engine.Destroy(CreateScript());
  engine.RunFrame(1.0 / 60);
  ASSERT_TRUE(service.heldSignIn);
  service.heldSignIn(true);
  EXPECT_EQ(log.recent(), (std::vector<std::string>{"Authentication successful",
                                                    "Username: alice\nUser ID: local-0123\nIsUnderage: False"}));
}

TEST_F(GlueTest, StaticOperationsGoToTheActiveServiceAndIgnoreTheOutcome) {
  engine.SetService<GameServices>(&service);
  CreateScript();
  // Drops the four sign-in calls, so the list below holds only what the static operations ask.
  service.calls.clear();

  GameServicesScript::UnlockAchievement(engine, "CgkI7rider0001easy");
  GameServicesScript::UnlockAchievement(engine, "CgkI7rider0001easy");  // a second win reports again
  GameServicesScript::AddScoreToLeaderboard(engine, "CgkI7rider0000best", 0);
  // Five billion does not fit in 32 bits, so this fails if the score is narrowed anywhere on its
  // way to the service.
  GameServicesScript::AddScoreToLeaderboard(engine, "CgkI7rider0000best", 5'000'000'000);
  GameServicesScript::IncrementAchievement(engine, "CgkI7rider0003rock", 3);
  GameServicesScript::ShowLeaderboardsUI(engine);
  GameServicesScript::ShowAchievementsUI(engine);
  GameServicesIds configured;
  configured.leaderboard_best_players = "CgkI7configured01b";
  // The leaderboard id is looked up on each call: the first ShowLeaderboardsUI opened the default
  // board, and the next one must open this configured board without a new sign-in.
  engine.SetService<GameServicesIds>(&configured);
  GameServicesScript::ShowLeaderboardsUI(engine);

  EXPECT_EQ(service.calls, (Calls{"ReportProgress CgkI7rider0001easy", "ReportProgress CgkI7rider0001easy",
                                  "ReportScore CgkI7rider0000best 0", "ReportScore CgkI7rider0000best 5000000000",
                                  "IncrementAchievement CgkI7rider0003rock 3", "ShowLeaderboardUI CgkI7rider0000best",
                                  "ShowAchievementsUI", "ShowLeaderboardUI CgkI7configured01b"}));
  // Unlocking has no call of its own in the service: it is a progress report of 100, sent again
  // for a repeated unlock.
  EXPECT_EQ(service.progresses, (std::vector<double>{100.0, 100.0}));
  EXPECT_EQ(log.recent().size(), 2u) << "only the sign-in lines: failed reports are not logged";
}

// Covers both ways of having no usable service: none registered, and one registered but never
// activated, because CreateScript is not called here. The empty call list shows that the check
// comes before anything is asked of the service.
TEST_F(GlueTest, BeforeAServiceIsActiveTheOperationsAreMissingReferences) {
  const std::vector<std::function<void(Engine&)>> operations = {
      [](Engine& e) { GameServicesScript::UnlockAchievement(e, "a"); },
      [](Engine& e) { GameServicesScript::IncrementAchievement(e, "a", 1); },
      [](Engine& e) { GameServicesScript::AddScoreToLeaderboard(e, "b", 1); },
      [](Engine& e) { GameServicesScript::ShowLeaderboardsUI(e); },
      [](Engine& e) { GameServicesScript::ShowAchievementsUI(e); },
  };
  for (const auto& operation : operations) EXPECT_THROW(operation(engine), MissingReference) << "no service";
  engine.SetService<GameServices>(&service);
  for (const auto& operation : operations) EXPECT_THROW(operation(engine), MissingReference) << "not activated";
  EXPECT_TRUE(service.calls.empty());
}

TEST_F(GlueTest, WithoutAGamesServiceTheCreationStepEndsQuietly) {
  // The creation step must not throw when there is no service, whereas an explicit operation
  // afterwards does.
  CreateScript();
  EXPECT_TRUE(log.recent().empty());
  EXPECT_THROW(GameServicesScript::UnlockAchievement(engine, "a"), MissingReference);
}

// Runs the glue against the real local service, so the two sides are checked together: the id the
// glue posts to must be the one whose screen opens.
TEST_F(GlueTest, TheLeaderboardButtonsSequencePostsZeroAndOpensTheScreenOnTheLocalService) {
  test::TempFolder data;
  // The real clock will do, since no time is compared in this test. The folder is declared first
  // so that it outlives the service that writes to it.
  LocalGameServices local(data.path(), log, {"alice", [] { return std::chrono::system_clock::now(); }});
  engine.SetService<GameServices>(&local);
  CreateScript();
  // The local service records nothing while signed out, so without this the checks below would
  // fail for another reason.
  ASSERT_EQ(log.recent().front(), "Authentication successful");

  const GameServicesIds& ids = GameServicesIdsOf(engine);
  GameServicesScript::AddScoreToLeaderboard(engine, ids.leaderboard_best_players, 0);
  GameServicesScript::ShowLeaderboardsUI(engine);
  EXPECT_EQ(local.screen(), ServiceScreen::Leaderboard);
  EXPECT_EQ(local.screenLeaderboardId(), ids.leaderboard_best_players);
  // A score of zero still makes a row: rank 1, with the last field marking it as the signed-in
  // player's own.
  EXPECT_EQ(local.LeaderboardRows(ids.leaderboard_best_players), (std::vector<LeaderboardRow>{{1, "alice", 0, true}}));

  GameServicesScript::UnlockAchievement(engine, ids.achievement_easy_trail);
  // Only achievements that have been reported get a row, so one unlock gives one row and not one
  // per known identifier.
  ASSERT_EQ(local.AchievementRows().size(), 1u);
  EXPECT_TRUE(local.AchievementRows()[0].unlocked);
  EXPECT_EQ(log.recent().size(), 2u) << "only the sign-in lines";
}

}  // namespace
}  // namespace tr
