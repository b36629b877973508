// Every course plays the theme of its own mood, and the stored music switch governs it:
// with "Muzyka" 0 the theme plays from the start, with 1 its player is off. Through the
// game binary on the real courses.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "run_game.h"

namespace tr::test {
namespace {

struct Heard {
  std::string clip;
  bool playing = false;
  bool enabled = false;
};

Heard Listen(int course, int muzyka) {
  TempFolder data;
  const auto file = data.Write("music.scenario", "0 pref int Muzyka " + std::to_string(muzyka) +
                                                     "\n30 dump field Music/AudioSource clip\n"
                                                     "30 dump field Music/AudioSource isPlaying\n"
                                                     "30 dump field Music/MuzykaKontroler m_MyAudioSource\n");
  GameRun run = RunGame({"--headless", "--scene", std::to_string(course), "--data-dir", (data / "data").string(),
                         "--script", file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto fields = run.dumps("field");
  Heard h;
  if (fields.size() != 3) {
    ADD_FAILURE() << "course " << course << ": " << run.out;
    return h;
  }
  h.clip = fields[0]["value"].get<std::string>();
  h.playing = fields[1]["value"].get<bool>();
  h.enabled = fields[2]["value"].value("enabled", false);
  return h;
}

TEST(CourseMusic, EachCoursePlaysItsOwnThemeUnderTheMusicSwitch) {
  std::set<std::string> themes;
  for (int course = 1; course <= 5; ++course) {
    SCOPED_TRACE("course " + std::to_string(course));
    const Heard on = Listen(course, 0);
    EXPECT_EQ(on.clip.rfind("music-", 0), 0u) << on.clip;
    EXPECT_TRUE(on.enabled);
    EXPECT_TRUE(on.playing);
    themes.insert(on.clip);
    const Heard off = Listen(course, 1);
    EXPECT_FALSE(off.enabled) << "the music switch is off";
  }
  EXPECT_EQ(themes.size(), 5u) << "two courses share a theme";
}

}  // namespace
}  // namespace tr::test
