// The keys' side of the interface without a window: notices that stack, what a press can
// reach under a modal panel, and the focus that moves to the nearest button that way and
// comes back to the opener when a popup closes.

#include "platform/ui/interface_focus.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/interface_layout.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_stack.h"
#include "platform/ui/ui_text.h"

namespace tr {
namespace {

// Counts how often its operation runs. Screen::Button gives every button its own counter, so a
// test can tell which button a command really pressed and that no other was touched.
class Presses : public ComponentOf<Presses> {
 public:
  static constexpr std::string_view kTypeName = "Presses";
  int count = 0;
  void Describe(FieldBinder& b) override {
    b.Operation("Press", [this] { ++count; });
  }
};

// Objects placed in reference pixels from the top left of a 1280x720 window.
struct Screen {
  Engine engine;

  // With both anchors and the pivot at zero, the offset is the box's top left corner inside its
  // parent, or inside the window when there is none, and the size is its plain width and height.
  SceneObject& Placed(const std::string& name, float x, float y, float w, float h, SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateObject(name);
    if (parent) o.SetParent(parent);
    UiRect& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.offset = {x, y};
    r.size = {w, h};
    return o;
  }
  UiButton& Button(const std::string& name, float x, float y, float w = 100, float h = 50,
                   SceneObject* parent = nullptr) {
    SceneObject& o = Placed(name, x, y, w, h, parent);
    Presses& p = o.AddComponent<Presses>();
    UiButton& b = o.AddComponent<UiButton>();
    // The operation is bound by name, so "Press" has to match the name Presses::Describe
    // registers.
    b.onPress.push_back({Ref<Component>(&p), "Press", name + "/Presses.Press"});
    return b;
  }
  // Neither lookup is checked for null, so the name must be that of an object made by Button().
  int PressesOf(const std::string& name) { return engine.FindByName(name)->GetComponent<Presses>()->count; }
  // Laid out anew on each call, so a SetActive made just before is already taken into account.
  InterfaceLayout Layout() { return InterfaceLayout::Of(engine, 1280, 720); }
  // Reading the focus can also move it: Settle first fits it to what is live now, and FocusedIn
  // then reads it from the same layout. A missing focus becomes a string so that it compares like
  // a name.
  std::string Focused(InterfaceFocus& f) {
    const InterfaceLayout layout = Layout();
    f.Settle(layout);
    UiButton* b = f.FocusedIn(layout);
    return b ? b->object().name() : "<none>";
  }
};

TEST(UiStack, LiveChildrenGoOneUnderAnotherAndAHiddenOneLeavesNoGap) {
  Screen s;
  SceneObject& stack = s.Placed("Notices", 100, 100, 400, 300);
  stack.AddComponent<UiStack>().spacing = 10;
  for (auto [name, height] : {std::pair{"First", 60.0f}, std::pair{"Second", 40.0f}, std::pair{"Third", 50.0f}}) {
    SceneObject& o = s.Placed(name, 0, 0, 200, height, &stack);
    UiRect& r = *o.GetComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};  // centred in its slot
    o.AddComponent<UiText>().Set(name);
  }
  // Gives -1 for an object with no place in the layout, which no expected position here can equal.
  const auto top = [&](const std::string& name) {
    const InterfaceLayout layout = s.Layout();
    for (const LaidOutElement& e : layout.elements())
      if (e.object->name() == name) return e.rect.y;
    return -1.0f;
  };
  // The stack starts at y 100. Second comes at 100 + 60 + 10 = 170 and Third at 170 + 40 + 10 =
  // 220; with Second hidden, Third takes over its 170.
  EXPECT_FLOAT_EQ(top("First"), 100);
  EXPECT_FLOAT_EQ(top("Second"), 170);
  EXPECT_FLOAT_EQ(top("Third"), 220);
  s.engine.FindByName("Second")->SetActive(false);
  EXPECT_FLOAT_EQ(top("Third"), 170) << "straight under the first";
  // A child 200 wide in a stack 400 wide that starts at x 100 sits at 100 + (400 - 200) / 2 = 200.
  EXPECT_FLOAT_EQ(s.Layout().elements().back().rect.x, 200) << "centred across the stack";
}

TEST(InterfaceFocus, MovesToTheNearestButtonThatWayAndNeverFarAside) {
  // A row of three, one under the middle, and one far off to the right and a little up.
  Screen s;
  s.Button("Left", 100, 300);
  s.Button("Middle", 300, 300).focusFirst = true;
  s.Button("Right", 500, 300);
  s.Button("Below", 300, 450);
  // Its centre is (1150, 265), against (350, 325) for Middle: 60 higher but 800 across, so Up from
  // Middle must not reach it. Right from Right does, as it lies mainly that way.
  s.Button("FarAside", 1100, 240);
  struct Move {
    const char* from;
    UiCommand way;
    const char* to;
  };
  // The cases that end where they began check that a move with nothing to reach keeps the focus.
  // Below to Right is a slanted move that still counts: 200 across and 150 up between centres.
  for (const Move m : {Move{"Middle", UiCommand::Left, "Left"}, Move{"Middle", UiCommand::Right, "Right"},
                       Move{"Middle", UiCommand::Down, "Below"}, Move{"Below", UiCommand::Up, "Middle"},
                       Move{"Left", UiCommand::Left, "Left"}, Move{"Middle", UiCommand::Up, "Middle"},
                       Move{"Right", UiCommand::Right, "FarAside"}, Move{"Below", UiCommand::Right, "Right"}}) {
    SCOPED_TRACE(std::string(m.from) + " " + std::string(UiCommandName(m.way)));
    InterfaceFocus focus;
    // Pointing sets the starting button, and a new InterfaceFocus for each case keeps one move
    // from affecting the next.
    focus.PointedAt(s.engine.FindByName(m.from)->GetComponent<UiButton>());
    focus.Apply(m.way, s.Layout(), s.engine);
    EXPECT_EQ(s.Focused(focus), m.to);
  }
  InterfaceFocus fresh;
  EXPECT_EQ(s.Focused(fresh), "Middle") << "the layer's first focus";
}

TEST(InterfaceFocus, APopupTakesTheFocusAndTheKeysAndGivesThemBack) {
  Screen s;
  s.Button("Opener", 100, 100).focusFirst = true;
  SceneObject& popup = s.Placed("Popup", 0, 0, 1280, 720);
  popup.AddComponent<UiImage>().modal = true;
  s.Button("Inside", 500, 300, 100, 50, &popup);
  s.Button("Close", 500, 400, 100, 50, &popup).cancel = true;
  // Hidden before the first layout, so the focus settles on the opener first and has somewhere to
  // return to.
  popup.SetActive(false);

  InterfaceFocus focus;
  EXPECT_EQ(s.Focused(focus), "Opener");
  popup.SetActive(true);
  EXPECT_EQ(s.Focused(focus), "Inside") << "the popup's first button";
  EXPECT_TRUE(focus.Apply(UiCommand::Press, s.Layout(), s.engine));
  EXPECT_EQ(s.PressesOf("Inside"), 1);
  EXPECT_EQ(s.PressesOf("Opener"), 0);
  // Up from the popup's top button would be the opener on screen, but that lies under it.
  focus.Apply(UiCommand::Up, s.Layout(), s.engine);
  EXPECT_EQ(s.Focused(focus), "Inside");
  // Back goes to the cancel button although the focus is on Inside. Close only counts its press
  // here, so the popup stays up until the test hides it.
  EXPECT_TRUE(focus.Apply(UiCommand::Back, s.Layout(), s.engine));
  EXPECT_EQ(s.PressesOf("Close"), 1) << "Back presses the cancel button";
  popup.SetActive(false);
  EXPECT_EQ(s.Focused(focus), "Opener") << "back where it was";
  EXPECT_FALSE(focus.Apply(UiCommand::Back, s.Layout(), s.engine)) << "nothing to go back from";
}

TEST(InterfaceFocus, ButtonsThatAreNotFocusableShowNoFocusButPauseStillReachesTheirCancel) {
  // A ride: its controls are held by their own keys; Pause presses the pause button.
  Screen s;
  UiButton& gas = s.Button("Gas", 1100, 500);
  gas.focusable = false;
  UiButton& pause = s.Button("Pause", 1180, 10);
  pause.focusable = false;
  pause.cancel = true;
  InterfaceFocus focus;
  EXPECT_EQ(s.Focused(focus), "<none>");
  EXPECT_FALSE(focus.Apply(UiCommand::Left, s.Layout(), s.engine));
  EXPECT_FALSE(focus.Apply(UiCommand::Press, s.Layout(), s.engine));
  // The same cancel button answers Pause but not Back while no button can take the focus. The
  // single press counted below also shows that the refused Back did not run it.
  EXPECT_FALSE(focus.Apply(UiCommand::Back, s.Layout(), s.engine)) << "the pad's B is the brake in a ride";
  EXPECT_TRUE(focus.Apply(UiCommand::Pause, s.Layout(), s.engine));
  EXPECT_EQ(s.PressesOf("Pause"), 1);
  EXPECT_EQ(s.PressesOf("Gas"), 0);
}

}  // namespace
}  // namespace tr
