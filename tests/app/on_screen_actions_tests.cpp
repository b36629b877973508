// Keys and controller buttons that the game only reads through a course's on-screen
// buttons: the throttle held down, pause and continue, and pause standing in for start
// where there is no pause button. In-process on the real phone scenes.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/content_paths.h"
#include "app/game_components.h"
#include "app/on_screen_actions.h"
#include "app/run_facilities.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/open_audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/store/preference_store.h"
#include "run_game.h"
#include "scenes/scene_list.h"
#include "vehicle/car_controller.h"

namespace tr {
namespace {

// Feeds made-up SDL key events through the on-screen actions and the input state, then looks at
// what the game did with them. Send gives each event to both, and Frame lets the on-screen actions
// run ahead of the engine, so a press takes effect in the frame that follows it. The course scene
// shows the throttle and pause buttons being worked, and the menu scene shows the fallback to
// start. A last test, which needs no scene, checks the labels shown for keys and pad buttons.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

class OnScreenActionsTest : public ::testing::Test {
 protected:
  void Load(int index) { engine.ReplaceScene(scenes.Build(engine, index)); }
  // BeforeFrame has to come first: it turns the events gathered since the last frame into presses
  // that this RunFrame then acts on.
  void Frame() {
    onScreen.BeforeFrame(input, engine, focus);
    engine.RunFrame(1.0 / 60.0);
  }
  void Send(const SDL_Event& e) {
    onScreen.Event(e);
    input.ProcessEvent(e, InputOf(engine));
  }
  // Both events arrive before the next Frame, so the key is already up when BeforeFrame runs. The
  // press must be remembered from the event, not read from the key's current state.
  void Tap(SDL_Keycode key) {
    Send(Key(SDL_KEYDOWN, key));
    Send(Key(SDL_KEYUP, key));
  }
  CarController& Car() { return *engine.FindWithTag("Player")->GetComponent<CarController>(); }

  test::TempFolder data;
  PreferenceStore prefs = PreferenceStore::Open(data.path());
  ComponentRegistry registry = GameComponents();
  SceneList scenes = SceneList::Load(SceneListPath("phone"), registry);
  std::ostringstream logText;
  Log log{logText};
  HeadlessDevice device;
  std::unique_ptr<AudioDevice> audio = MakeSilentAudio();
  Engine engine{EngineServices{.prefs = &prefs, .device = &device, .log = &log, .scenes = &scenes}};
  RunFacilities facilities{engine, data.path()};
  SdlInput input{InputBindings::Defaults()};
  InterfaceFocus focus;
  OnScreenActions onScreen;
};

TEST_F(OnScreenActionsTest, ThrottleHoldsTheOnScreenButtonAndPauseTogglesThePausePanel) {
  engine.SetService<AudioDevice>(audio.get());
  Load(1);
  // 90 frames at 1/60 s make 1.5 s of game time, which leaves half a second to spare.
  for (int i = 0; i < 90; ++i) Frame();  // the on-screen controls find the vehicle after a second
  ASSERT_NE(engine.FindWithTag("Player"), nullptr);
  EXPECT_FALSE(Car().Gazwcisniety);

  Send(Key(SDL_KEYDOWN, SDLK_w));
  Frame();
  EXPECT_TRUE(Car().Gazwcisniety);
  Frame();
  EXPECT_TRUE(Car().Gazwcisniety);  // held, not pressed again and again
  Send(Key(SDL_KEYUP, SDLK_w));
  Frame();
  EXPECT_FALSE(Car().Gazwcisniety);

  SceneObject* panel = engine.FindByName("pausePanel");
  ASSERT_NE(panel, nullptr);
  Tap(SDLK_ESCAPE);  // down and up between two frames: still one press
  Frame();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(engine.time().timeScale(), 0.0);
  // A frame with no new event: the panel must stay open, so one tap may not toggle it twice.
  Frame();
  EXPECT_TRUE(panel->activeSelf());
  // P is bound to pause as well as Escape, and the same action closes the panel and sets time
  // running again.
  Tap(SDLK_p);
  Frame();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(engine.time().timeScale(), 1.0);
}

TEST_F(OnScreenActionsTest, WithoutAPauseButtonPauseActsAsStart) {
  engine.SetService<AudioDevice>(audio.get());
  Load(0);
  Frame();
  Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  // BeforeFrame is called directly here, not through Frame, so that the key-down state can be read
  // before the engine's frame has run.
  onScreen.BeforeFrame(input, engine, focus);
  EXPECT_TRUE(InputOf(engine).GetKeyDown("joystick button 3"));
  engine.RunFrame(1.0 / 60.0);
  onScreen.BeforeFrame(input, engine, focus);
  // One frame later the key is still held, so the check is on GetKey, which stays true for as long
  // as the key is down.
  EXPECT_TRUE(InputOf(engine).GetKey("joystick button 3"));
  Send(Key(SDL_KEYUP, SDLK_ESCAPE));
  onScreen.BeforeFrame(input, engine, focus);
  EXPECT_FALSE(InputOf(engine).GetKey("joystick button 3"));
}

TEST(KeyHints, EachRideButtonShowsItsFirstKeyOrPadButton) {
  struct Case {
    const char* action;
    const char* key;
    const char* pad;
  };
  const auto keys = KeyHints(InputBindings::Defaults(), false);
  const auto pad = KeyHints(InputBindings::Defaults(), true);
  // The keyboard and pad labels can agree by chance: brake_lever shows "B" for both, one being the
  // key and the other the pad's button.
  for (const Case c : {Case{"throttle", "\u2191", "RT"}, Case{"pause", "Esc", "Start"}, Case{"boost", "L", "RB"},
                       Case{"brake_lever", "B", "B"}, Case{"start", "Enter", "Y"}, Case{"steer_left", "\u2190", "D\u2190"},
                       Case{"steer_right", "\u2192", "D\u2192"}}) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(keys.at(c.action), c.key);
    EXPECT_EQ(pad.at(c.action), c.pad);
  }
  EXPECT_FALSE(pad.contains("tilt_left")) << "no pad input tilts";
}

}  // namespace
}  // namespace tr
