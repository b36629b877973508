// Events to game inputs: the steering axis from keys and sticks, named keys and joystick
// buttons from the keyboard, controllers and the cabinet's wiring, and hot plugging.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "input_test_support.h"
#include "platform/core/settings_file.h"
#include "platform/input/input_settings.h"
#include "platform/input/sdl_input.h"

namespace tr {
namespace {

using namespace tr::test;

// Feeds SDL events to SdlInput and checks what the game would read from InputState: the steering
// axis, named keys that are held, pressed or released, and whether anything was pressed at all.
// Throttle and pause are asked of SdlInput itself. The fixture's Send delivers events, Horizontal
// updates and reads the axis, and NextFrame closes the frame; pressed and released marks last
// until then, so they must be checked before it. The fake devices hand out predictable instance
// ids, 100 plus the index for controllers and 200 plus the index for joysticks, so hot-plug tests
// can address them. Other tests send events from ids 3, 7 and 8 without announcing a device first.
class FakeDevices : public InputDevices {
 public:
  std::optional<SDL_JoystickID> OpenController(int index) override { return 100 + index; }
  std::optional<SDL_JoystickID> OpenJoystick(int index) override {
    if (index == 0) return std::nullopt;  // device 0 is a game controller: the controller path opens it
    return 200 + index;
  }
  // Closing is just recorded, which lets the unplugging test check that the right instance was
  // given back.
  void Close(SDL_JoystickID id) override { closed.insert(id); }
  std::set<SDL_JoystickID> closed;
};

class InputTest : public ::testing::Test {
 protected:
  // Replaces the whole SdlInput, so what its sources held is forgotten along with the old
  // bindings. InputState is left as it was; Reset clears that too.
  void Use(InputBindings b) { input = SdlInput(std::move(b), &devices); }
  // Table tests call this for each row so that a key left down by one row cannot satisfy or break
  // the next.
  void Reset() {
    state = InputState{};
    Use(InputBindings::Defaults());
  }
  void Send(const SDL_Event& e) { input.ProcessEvent(e, state); }
  void Send(std::initializer_list<SDL_Event> events) {
    for (const auto& e : events) Send(e);
  }
  // The end of one frame and the start of the next: what the game read has been read.
  void NextFrame() {
    // EndFrame comes first so that the old frame's pressed and released marks are gone before
    // Update begins the new one.
    state.EndFrame();
    input.Update(1.0f / 60.0f, state);
  }
  // Updates before reading so that the axis reflects the events just sent. It does not call
  // EndFrame, so a test may still check pressed and released marks afterwards.
  float Horizontal() {
    input.Update(1.0f / 60.0f, state);
    return state.GetAxisRaw("Horizontal");
  }

  // Declared before input, which is given its address: members are destroyed in reverse order, so
  // the devices outlive their user.
  FakeDevices devices;
  InputState state;
  SdlInput input{InputBindings::Defaults(), &devices};
};

TEST_F(InputTest, SteeringKeysGiveMinusOneZeroOrPlusOne) {
  struct Case {
    std::vector<SDL_Keycode> held;
    float horizontal;
  };
  // Opposite directions cancel to 0, and two keys for the same direction still give -1, not -2. Up
  // is there to show that a key outside the steering set leaves the axis alone.
  const Case cases[] = {{{}, 0},
                        {{SDLK_LEFT}, -1},
                        {{SDLK_a}, -1},
                        {{SDLK_RIGHT}, 1},
                        {{SDLK_d}, 1},
                        {{SDLK_LEFT, SDLK_RIGHT}, 0},
                        {{SDLK_a, SDLK_d}, 0},
                        {{SDLK_LEFT, SDLK_a}, -1},
                        {{SDLK_UP}, 0}};
  for (const Case& c : cases) {
    Reset();
    for (SDL_Keycode k : c.held) Send(KeyDown(k));
    EXPECT_EQ(Horizontal(), c.horizontal) << "keys held: " << c.held.size();
    // Releasing every key must bring the axis back to zero, also for the rows where two keys
    // shared a direction.
    for (SDL_Keycode k : c.held) Send(KeyUp(k));
    EXPECT_EQ(Horizontal(), 0.0f);
  }
}

TEST_F(InputTest, TwoKeysForOneDirectionSteerUntilBothAreReleased) {
  // Left is released while A is still down, so the direction has to follow all of its keys and not
  // just the latest event.
  Send({KeyDown(SDLK_LEFT), KeyDown(SDLK_a), KeyUp(SDLK_LEFT)});
  EXPECT_EQ(Horizontal(), -1.0f);
  Send(KeyUp(SDLK_a));
  EXPECT_EQ(Horizontal(), 0.0f);
}

TEST_F(InputTest, ControllerStickHasADeadZoneAndSensitivityAndStaysWithinOne) {
  struct Case {
    float deadZone, sensitivity, raw, horizontal;
  };
  // Travel beyond the dead zone is stretched back to the full range, then multiplied by the
  // sensitivity and limited to one. For 0.575 with dead zone 0.15: (0.575 - 0.15) / 0.85 = 0.5.
  // With sensitivity 2, 0.3625 gives 0.25 * 2 = 0.5, while 0.8 gives about 1.53 and is cut to 1. A
  // stick exactly at the edge, -0.15, still reads 0.
  const Case cases[] = {{0.15f, 1, 0.10f, 0},       {0.15f, 1, -0.15f, 0}, {0.15f, 1, 0.575f, 0.5f},
                        {0.15f, 1, -0.575f, -0.5f}, {0.15f, 1, 1.0f, 1},   {0.15f, 1, -1.0f, -1},
                        {0.15f, 2, 0.3625f, 0.5f},  {0.15f, 2, 0.8f, 1},   {0.15f, 2, -0.8f, -1},
                        {0.0f, 0.5f, 0.6f, 0.3f}};
  for (const Case& c : cases) {
    InputBindings b = InputBindings::Defaults();
    b.controllerStick.deadZone = c.deadZone;
    b.controllerStick.sensitivity = c.sensitivity;
    Use(b);
    Send(ControllerAxis(7, SDL_CONTROLLER_AXIS_LEFTX, c.raw));
    // SDL carries stick positions as 16-bit integers, so the fractions in the table come back
    // slightly rounded.
    EXPECT_NEAR(Horizontal(), c.horizontal, 1e-3)
        << "dead zone " << c.deadZone << ", sensitivity " << c.sensitivity << ", stick " << c.raw;
  }
}

TEST_F(InputTest, TheFirstControllerSteersAndTheFurthestInputWins) {
  Send(ControllerAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 0.575f));
  // This stick is pushed further than the first one, yet the axis stays at 0.5: distance decides
  // between the kinds of input, not between two controllers.
  Send(ControllerAxis(8, SDL_CONTROLLER_AXIS_LEFTX, -1.0f));  // plugged in second
  EXPECT_NEAR(Horizontal(), 0.5f, 1e-3);
  // The key's full -1 outweighs the stick's 0.5, which is still held the other way. The two are
  // not added, which would give -0.5.
  Send(KeyDown(SDLK_LEFT));
  EXPECT_EQ(Horizontal(), -1.0f);
  // The D-pad counts as a full push, so it overrides the half-pushed stick of the same controller.
  Send({KeyUp(SDLK_LEFT), ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)});
  EXPECT_EQ(Horizontal(), 1.0f);
}

TEST_F(InputTest, CabinetHandlebarSteersThroughItsAxis) {
  InputBindings b = InputBindings::Defaults();
  b.cabinetStick.axis = 2;
  // Inverted, so full travel of +1 on the wired axis has to arrive as -1.
  b.cabinetStick.invert = true;
  Use(b);
  Send(JoystickAxis(3, 0, 1.0f));  // not the wired axis
  EXPECT_EQ(Horizontal(), 0.0f);
  Send(JoystickAxis(3, 2, 1.0f));
  EXPECT_NEAR(Horizontal(), -1.0f, 1e-3);
}

TEST_F(InputTest, KeyboardControllerAndCabinetReachTheGamesNames) {
  struct Case {
    const char* what;
    SDL_Event down, up;
    const char* gameKey;
  };
  // Each row pairs a press with its release and the one name the game should see for both. Several
  // sources share a name, such as C, the cabinet's button 0 and the controller's back button for
  // "joystick button 0". The trigger row has no button events: moving the axis to 0.8 is its press
  // and falling to 0.1 its release.
  const Case cases[] = {
      {"L", KeyDown(SDLK_l), KeyUp(SDLK_l), "l"},
      {"J", KeyDown(SDLK_j), KeyUp(SDLK_j), "j"},
      {"C stands in for the coin", KeyDown(SDLK_c), KeyUp(SDLK_c), "joystick button 0"},
      {"B stands in for the brake lever", KeyDown(SDLK_b), KeyUp(SDLK_b), "joystick button 1"},
      {"Return stands in for start", KeyDown(SDLK_RETURN), KeyUp(SDLK_RETURN), "joystick button 3"},
      {"an unbound key keeps its name", KeyDown(SDLK_TAB), KeyUp(SDLK_TAB), "tab"},
      {"cabinet coin", JoystickButton(SDL_JOYBUTTONDOWN, 3, 0), JoystickButton(SDL_JOYBUTTONUP, 3, 0),
       "joystick button 0"},
      {"cabinet brake lever", JoystickButton(SDL_JOYBUTTONDOWN, 3, 1), JoystickButton(SDL_JOYBUTTONUP, 3, 1),
       "joystick button 1"},
      {"cabinet start", JoystickButton(SDL_JOYBUTTONDOWN, 3, 3), JoystickButton(SDL_JOYBUTTONUP, 3, 3),
       "joystick button 3"},
      {"an unwired cabinet button keeps its number", JoystickButton(SDL_JOYBUTTONDOWN, 3, 6),
       JoystickButton(SDL_JOYBUTTONUP, 3, 6), "joystick button 6"},
      {"controller back", ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_BACK),
       ControllerButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_BACK), "joystick button 0"},
      {"controller b", ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_B),
       ControllerButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_B), "joystick button 1"},
      {"controller y", ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_Y),
       ControllerButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_Y), "joystick button 3"},
      {"controller right shoulder", ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
       ControllerButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), "l"},
      {"controller left trigger", ControllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.8f),
       ControllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.1f), "joystick button 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Send(c.down);
    EXPECT_TRUE(state.GetKeyDown(c.gameKey));
    EXPECT_TRUE(state.GetKey(c.gameKey));
    EXPECT_TRUE(state.anyKeyDown());
    // Puts the release in a later frame than the press, so the went-up mark is checked by itself,
    // with the press already read.
    NextFrame();
    Send(c.up);
    EXPECT_FALSE(state.GetKey(c.gameKey));
    EXPECT_TRUE(state.GetKeyUp(c.gameKey));
    state.EndFrame();
  }
}

TEST_F(InputTest, ATriggerLetsGoOnlyWellBelowWhereItPressed) {
  Send(ControllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.6f));
  NextFrame();
  // The dip to 0.45 must not let go, and the rise to 0.55 must not press again. With a single
  // threshold between those values, a finger resting near it would brake over and over.
  Send(ControllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.45f));
  Send(ControllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.55f));
  EXPECT_TRUE(state.GetKey("joystick button 1"));
  EXPECT_FALSE(state.GetKeyDown("joystick button 1"));
  // 0.3 is low enough to release, so the letting-go point lies between 0.3 and 0.45.
  Send(ControllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.3f));
  EXPECT_FALSE(state.GetKey("joystick button 1"));
}

// Throttle and pause have no game key: the window presses the course's on-screen buttons
// for them, so they must be held and counted without touching the game's names.
TEST_F(InputTest, ThrottleAndPauseAreHeldAndCountedButPressNoGameKey) {
  struct Case {
    const char* what;
    InputAction action;
    SDL_Event down, up;
  };
  const Case cases[] = {
      {"W", InputAction::Throttle, KeyDown(SDLK_w), KeyUp(SDLK_w)},
      {"controller right trigger", InputAction::Throttle, ControllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f),
       ControllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f)},
      {"cabinet pedal button", InputAction::Throttle, JoystickButton(SDL_JOYBUTTONDOWN, 3, 2),
       JoystickButton(SDL_JOYBUTTONUP, 3, 2)},
      {"Escape", InputAction::Pause, KeyDown(SDLK_ESCAPE), KeyUp(SDLK_ESCAPE)},
      {"controller start", InputAction::Pause, ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_START),
       ControllerButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_START)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Send(c.down);
    // Held and TakePressed are asked of SdlInput, since these actions have no name in InputState.
    // The press must still count as any key there.
    EXPECT_TRUE(input.Held(c.action));
    EXPECT_TRUE(state.anyKeyDown());
    // These are names the inputs could leak under: Escape's own name, the pedal button's own
    // number, and the game's start button, which the controller's start must not press because it
    // means pause here.
    EXPECT_FALSE(state.GetKey("escape"));
    EXPECT_FALSE(state.GetKey("joystick button 2"));
    EXPECT_FALSE(state.GetKey("joystick button 3"));
    // Taking the press uses it up but does not end the hold, so a second call returns false while
    // the input is still down.
    EXPECT_TRUE(input.TakePressed(c.action));
    EXPECT_FALSE(input.TakePressed(c.action));  // taken once
    Send(c.up);
    EXPECT_FALSE(input.Held(c.action));
    // A tap that starts and ends between two frames is still one press.
    Send({c.down, c.up});
    // The release has already cleared the held state, so the press must be remembered separately
    // until it is taken.
    EXPECT_FALSE(input.Held(c.action));
    EXPECT_TRUE(input.TakePressed(c.action));
  }
}

// The bindings as a player or operator writes them in the settings file.
InputBindings FromFile(const std::filesystem::path& file, const std::string& text) {
  WriteFile(file, text);
  SettingsFile settings(file);
  DeclareInputSettings(settings);
  // Load has to report no problems, so a mistake in a test's settings text shows up here and not
  // as a puzzling binding later. The check is non-fatal because GoogleTest's fatal ones cannot be
  // used in a function that returns a value.
  EXPECT_THAT(settings.Load(), ::testing::IsEmpty());
  return ReadInputBindings(settings);
}

TEST_F(InputTest, RewiredCoinAndRemappedKeysComeFromTheSettingsFile) {
  ScratchFolder folder;
  // An empty value unbinds the keyboard's coin key, while the cabinet's coin gets two wires, 5 and
  // 7. Start moves to wire 2.
  Use(FromFile(folder.path() / "settings.ini",
               "[keyboard]\nboost = Space\ncoin =\n[cabinet]\ncoin = 5, 7\nstart = 2\n"));

  Send(JoystickButton(SDL_JOYBUTTONDOWN, 3, 5));
  EXPECT_TRUE(state.GetKeyDown("joystick button 0"));
  // A wired button shows up under its game name alone, not under its own number as well.
  EXPECT_FALSE(state.GetKey("joystick button 5"));
  Send(JoystickButton(SDL_JOYBUTTONUP, 3, 5));
  NextFrame();

  // The old coin wire no longer drops a coin, but it still wakes the attract screen.
  Send(JoystickButton(SDL_JOYBUTTONDOWN, 3, 0));
  // An unwired button normally keeps its number as its name, as button 6 does by default. Button 0
  // cannot, because "joystick button 0" is the coin's name and passing it through would drop a
  // coin.
  EXPECT_FALSE(state.GetKey("joystick button 0"));
  EXPECT_TRUE(state.anyKeyDown());
  NextFrame();
  Send({JoystickButton(SDL_JOYBUTTONDOWN, 3, 2), JoystickButton(SDL_JOYBUTTONDOWN, 3, 3)});
  EXPECT_TRUE(state.GetKey("joystick button 3"));  // from button 2; button 3 is the start's name, not a wire
  // Button 2 is still down, so letting go of raw button 3 must not release the start that shares
  // its name.
  Send(JoystickButton(SDL_JOYBUTTONUP, 3, 3));
  EXPECT_TRUE(state.GetKey("joystick button 3"));
  NextFrame();

  Send({KeyDown(SDLK_SPACE), KeyDown(SDLK_c)});
  EXPECT_TRUE(state.GetKeyDown("l"));
  EXPECT_FALSE(state.GetKey("space"));
  EXPECT_FALSE(state.GetKey("joystick button 0"));  // the coin stand-in was unbound
  // With its coin binding gone, C is an ordinary key again and reports under its own name.
  EXPECT_TRUE(state.GetKey("c"));
  // Space has to be up before L is tried: while held, it would keep the game's "l" down and hide
  // what L does.
  Send(KeyUp(SDLK_SPACE));
  NextFrame();
  Send(KeyDown(SDLK_l));  // boost moved to Space: L is no longer the game's "l"
  EXPECT_FALSE(state.GetKey("l"));
}

TEST_F(InputTest, WentDownLastsOneFrameAndASecondSourceDoesNotRepeatIt) {
  Send(KeyDown(SDLK_c));
  EXPECT_TRUE(state.GetKeyDown("joystick button 0"));
  NextFrame();
  EXPECT_FALSE(state.GetKeyDown("joystick button 0"));
  EXPECT_TRUE(state.GetKey("joystick button 0"));
  EXPECT_FALSE(state.anyKeyDown());

  // Neither the keyboard's auto-repeat nor a second source may mark a new press, because the name
  // is already down. Otherwise one held coin key would count as several coins.
  Send({KeyEvent(SDL_KEYDOWN, SDLK_c, /*repeat=*/true),
        ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_BACK)});
  EXPECT_FALSE(state.GetKeyDown("joystick button 0"));
  NextFrame();
  Send(KeyUp(SDLK_c));
  EXPECT_TRUE(state.GetKey("joystick button 0"));  // the controller still holds it
  // The name goes up when its last source lets go, here the controller after the key.
  Send(ControllerButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_BACK));
  EXPECT_FALSE(state.GetKey("joystick button 0"));
  NextFrame();

  // A coin acceptor's pulse can be shorter than a frame: the coin still counts.
  Send({JoystickButton(SDL_JOYBUTTONDOWN, 3, 0), JoystickButton(SDL_JOYBUTTONUP, 3, 0)});
  // The press mark outlives the release within the same frame. A game that looked at the held
  // state alone would miss this coin.
  EXPECT_TRUE(state.GetKeyDown("joystick button 0"));
  EXPECT_FALSE(state.GetKey("joystick button 0"));
}

TEST_F(InputTest, AnyKeyOrButtonCountsEvenWhenItMeansNothingToTheGame) {
  // One press from each kind of device. Left steers but has no named key in the game, and the
  // others have no binding used here.
  const SDL_Event presses[] = {ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_X),
                               KeyDown(SDLK_LEFT), KeyDown(SDLK_F5), JoystickButton(SDL_JOYBUTTONDOWN, 3, 9)};
  for (const SDL_Event& e : presses) {
    Send(e);
    EXPECT_TRUE(state.anyKeyDown());
    NextFrame();
    // Nothing in this loop is released, so the earlier inputs are still down. The answer must
    // follow new presses and not held ones, or it would stay true from the first round on.
    EXPECT_FALSE(state.anyKeyDown());
  }
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  Send(click);
  EXPECT_TRUE(state.anyKeyDown());
  // SDL numbers the left mouse button 1, while the game's names count from 0.
  EXPECT_TRUE(state.GetKey("mouse 0"));
}

TEST_F(InputTest, RawButtonsOfAGameControllerAreNotReadTwice) {
  // SDL announces a game controller as a joystick too. The fake refuses to open index 0 as a
  // joystick, so the controller event is the one that opens it.
  Send({Device(SDL_JOYDEVICEADDED, 0), Device(SDL_CONTROLLERDEVICEADDED, 0)});  // opens as instance 100
  Send(JoystickButton(SDL_JOYBUTTONDOWN, 100, 0));                              // its "a" seen raw
  EXPECT_FALSE(state.GetKey("joystick button 0"));
  // The raw axis of that instance is ignored like its raw buttons; steering from it would bypass
  // the controller's own mapping.
  Send(JoystickAxis(100, 0, 1.0f));
  EXPECT_EQ(Horizontal(), 0.0f);
  // The same instance still works through its controller events, so ignoring the raw ones has not
  // silenced the device.
  Send(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 100, SDL_CONTROLLER_BUTTON_BACK));
  EXPECT_TRUE(state.GetKey("joystick button 0"));
}

TEST_F(InputTest, UnpluggingReleasesWhatThatDeviceHeldAndNothingElse) {
  // In SDL's added events the number is a device index, while in removed events it is an instance
  // id. That is why 1 and 2 here become 101 and 202 below.
  Send({Device(SDL_CONTROLLERDEVICEADDED, 1), Device(SDL_JOYDEVICEADDED, 2)});  // instances 101 and 202
  // The brake, "joystick button 1", is held twice, by the controller's B and the keyboard's B. The
  // coin is held by the joystick alone, so each unplugging has something to release and something
  // to leave alone.
  Send({ControllerButton(SDL_CONTROLLERBUTTONDOWN, 101, SDL_CONTROLLER_BUTTON_Y),
        ControllerButton(SDL_CONTROLLERBUTTONDOWN, 101, SDL_CONTROLLER_BUTTON_B),
        ControllerAxis(101, SDL_CONTROLLER_AXIS_LEFTX, 1.0f), JoystickButton(SDL_JOYBUTTONDOWN, 202, 0),
        KeyDown(SDLK_b)});
  NextFrame();

  Send(Device(SDL_CONTROLLERDEVICEREMOVED, 101));
  EXPECT_FALSE(state.GetKey("joystick button 3"));
  // Unplugging leaves the same went-up mark as a real release, so code waiting for the button to
  // come up is not left hanging.
  EXPECT_TRUE(state.GetKeyUp("joystick button 3"));
  EXPECT_TRUE(state.GetKey("joystick button 1"));  // the keyboard's B still holds the brake
  // The stick was at full right when its controller vanished, and no centring event will follow.
  // Its last position must be dropped, or the bike would keep turning.
  EXPECT_EQ(Horizontal(), 0.0f);
  EXPECT_TRUE(state.GetKey("joystick button 0"));
  EXPECT_TRUE(devices.closed.contains(101));

  Send(Device(SDL_JOYDEVICEREMOVED, 202));
  EXPECT_FALSE(state.GetKey("joystick button 0"));
  EXPECT_TRUE(devices.closed.contains(202));

  // Plugged in again, it starts from nothing held.
  Send(Device(SDL_CONTROLLERDEVICEADDED, 1));
  // The fake gives index 1 the instance id 101 again. Had the old hold on Y survived under that
  // id, this press would not count as new.
  Send(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 101, SDL_CONTROLLER_BUTTON_Y));
  EXPECT_TRUE(state.GetKeyDown("joystick button 3"));
}

TEST_F(InputTest, LosingTheWindowFocusReleasesEverything) {
  Send({KeyDown(SDLK_l), ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_B)});
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Releases made while another window has the focus may not reach this one, so held inputs are
  // let go at once, the controller's as well as the keyboard's.
  Send(focus);
  EXPECT_FALSE(state.GetKey("l"));
  EXPECT_FALSE(state.GetKey("joystick button 1"));
  // Losing focus is reported as an ordinary release, with its went-up mark, and not as a silent
  // reset.
  EXPECT_TRUE(state.GetKeyUp("l"));
  Send(KeyUp(SDLK_l));  // the late release from SDL changes nothing
  EXPECT_FALSE(state.GetKey("l"));
}

}  // namespace
}  // namespace tr
