// The scenes' interface under a bare ImGui context: what is drawn, hold buttons pressed
// on the way down and released on the way up (by mouse and by finger, also when hidden
// while held), rectangles placed inside their parents' rectangles, and a moving picture's
// still parts kept apart from the parts that move.

#include "platform/ui/scene_interface.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/core/scene_object.h"
#include "platform/ui/interface_layers.h"
#include "platform/ui/panel_switch.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace tr {
namespace {

class ImGuiFrames {
 public:
  ImGuiFrames() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~ImGuiFrames() { ImGui::DestroyContext(); }
  ImGuiFrames(const ImGuiFrames&) = delete;
  ImGuiFrames& operator=(const ImGuiFrames&) = delete;

  SceneInterface ui;
  bool covered = false;

  // One frame with the pointer at `at`, the main button down or not; returns the
  // number of draw commands' vertices, to tell whether anything was drawn.
  int Frame(Engine& engine, ImVec2 at, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    BeginInterfaceWindow();
    InterfaceFonts fonts;
    fonts.regular = ImGui::GetFont();
    ui.Draw(engine, fonts, covered);
    ImGui::End();
    ImGui::Render();
    return ImGui::GetDrawData()->TotalVtxCount;
  }
};

struct HoldButtonScene {
  Engine engine;
  SceneObject& panel = engine.CreateObject("Panel");
  SceneObject& button = engine.CreateObject("Throttle");
  UiButton* ui = nullptr;

  HoldButtonScene() {
    PanelSwitch& toggle = button.AddComponent<PanelSwitch>();
    toggle.target = Ref<SceneObject>(&panel);
    ui = &button.AddComponent<UiButton>();
    ui->onPress.push_back({Ref<Component>(&toggle), "Show", "Throttle/PanelSwitch.Show"});
    ui->onRelease.push_back({Ref<Component>(&toggle), "Hide", "Throttle/PanelSwitch.Hide"});
    button.AddComponent<UiText>().Set("Gas");
    panel.SetActive(false);
  }
};

TEST(SceneInterface, AHoldButtonPressesOnTheWayDownAndReleasesOnTheWayUp) {
  ImGuiFrames imgui;
  HoldButtonScene scene;
  // Alone in the automatic button column: the first slot on the right.
  const GuiRect slot = ColumnSlots(1, ColumnSide::Right, kButtonColumn, 1280, 720)[0];
  const ImVec2 on(slot.x + slot.width / 2, slot.y + slot.height / 2);

  imgui.Frame(scene.engine, on, false);  // hover first, as a real pointer does
  EXPECT_FALSE(scene.panel.activeSelf());
  imgui.Frame(scene.engine, on, true);
  EXPECT_TRUE(scene.panel.activeSelf()) << "pressed on the way down";
  for (int i = 0; i < 5; ++i) imgui.Frame(scene.engine, on, true);
  EXPECT_TRUE(scene.panel.activeSelf()) << "held, not released yet";
  imgui.Frame(scene.engine, on, false);
  EXPECT_FALSE(scene.panel.activeSelf()) << "released on the way up";
}

TEST(SceneInterface, PointerOffTheButtonAndHiddenButtonsDoNothing) {
  ImGuiFrames imgui;
  HoldButtonScene scene;
  const GuiRect slot = ColumnSlots(1, ColumnSide::Right, kButtonColumn, 1280, 720)[0];
  const ImVec2 on(slot.x + slot.width / 2, slot.y + slot.height / 2);

  imgui.Frame(scene.engine, ImVec2(100, 600), false);
  imgui.Frame(scene.engine, ImVec2(100, 600), true);
  EXPECT_FALSE(scene.panel.activeSelf());
  imgui.Frame(scene.engine, ImVec2(100, 600), false);

  // Not live: not drawn, so a click where it would be does nothing.
  scene.button.SetActive(false);
  EXPECT_EQ(imgui.Frame(scene.engine, on, false), 0);
  imgui.Frame(scene.engine, on, true);
  EXPECT_FALSE(scene.panel.activeSelf());
}

TEST(SceneInterface, AUiRectPlacesTheButton) {
  ImGuiFrames imgui;
  HoldButtonScene scene;
  UiRect& rect = scene.button.AddComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = {0, 1};
  rect.pivot = {0, 1};
  rect.offset = {20, -20};
  rect.size = {100, 100};  // bottom left: x 20..120, y 600..700

  const ImVec2 autoSlot(1200, 40), placed(70, 650);
  imgui.Frame(scene.engine, autoSlot, false);
  imgui.Frame(scene.engine, autoSlot, true);
  EXPECT_FALSE(scene.panel.activeSelf()) << "no longer in the automatic column";
  imgui.Frame(scene.engine, placed, false);
  imgui.Frame(scene.engine, placed, true);
  EXPECT_TRUE(scene.panel.activeSelf());
}

// Counts the press and release operations a button runs.
class Counter : public ComponentOf<Counter> {
 public:
  static constexpr std::string_view kTypeName = "Counter";
  int presses = 0, releases = 0;
  void Describe(FieldBinder& b) override {
    b.Operation("Down", [this] { ++presses; });
    b.Operation("Up", [this] { ++releases; });
  }
};

struct CountingButton {
  Engine engine;
  SceneObject& button = engine.CreateObject("Throttle");
  Counter& counter = button.AddComponent<Counter>();

  CountingButton() {
    UiButton& ui = button.AddComponent<UiButton>();
    ui.onPress.push_back({Ref<Component>(&counter), "Down", "Throttle/Counter.Down"});
    ui.onRelease.push_back({Ref<Component>(&counter), "Up", "Throttle/Counter.Up"});
    UiRect& rect = button.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.offset = {100, 100};
    rect.size = {200, 100};  // x 100..300, y 100..200 at 1280x720
  }
};

// One button bound to the same operation on two variants of an object (the course's
// two vehicles): the press reaches only the live one, the release both.
TEST(SceneInterface, APressReachesOnlyLiveTargetsAndTheReleaseEveryOne) {
  CountingButton scene;
  SceneObject& first = scene.engine.CreateObject("Player");
  SceneObject& second = scene.engine.CreateObject("Player2");
  Counter& a = first.AddComponent<Counter>();
  Counter& b = second.AddComponent<Counter>();
  UiButton& ui = *scene.button.GetComponent<UiButton>();
  ui.onPress = {{Ref<Component>(&a), "Down", "Player/Counter.Down"}, {Ref<Component>(&b), "Down", "Player2/Counter.Down"}};
  ui.onRelease = {{Ref<Component>(&a), "Up", "Player/Counter.Up"}, {Ref<Component>(&b), "Up", "Player2/Counter.Up"}};
  first.SetActive(false);
  ui.Press();
  ui.Release();
  EXPECT_EQ(a.presses, 0) << "switched off";
  EXPECT_EQ(b.presses, 1);
  EXPECT_EQ(a.releases, 1) << "a hold never sticks";
  EXPECT_EQ(b.releases, 1);
  b.SetEnabled(false);
  first.SetActive(true);
  ui.Press();
  EXPECT_EQ(a.presses, 1);
  EXPECT_EQ(b.presses, 1) << "disabled";
}

TEST(SceneInterface, AButtonHiddenWhileHeldIsReleasedWhenThePointerComesUp) {
  struct Case {
    const char* what;
    bool hideByParent;  // hidden through a parent rather than its own flag
    bool showAgain;     // shown again before the pointer comes up
  };
  for (const Case c : {Case{"own flag", false, false}, Case{"parent", true, false}, Case{"shown again", false, true}}) {
    SCOPED_TRACE(c.what);
    ImGuiFrames imgui;
    CountingButton scene;
    SceneObject& group = scene.engine.CreateObject("Group");
    if (c.hideByParent) scene.button.SetParent(&group);
    const ImVec2 on(200, 150);
    imgui.Frame(scene.engine, on, false);
    imgui.Frame(scene.engine, on, true);
    ASSERT_EQ(scene.counter.presses, 1);
    (c.hideByParent ? group : scene.button).SetActive(false);
    imgui.Frame(scene.engine, on, true);
    if (c.showAgain) {
      (c.hideByParent ? group : scene.button).SetActive(true);
      imgui.Frame(scene.engine, on, true);
    }
    EXPECT_EQ(scene.counter.releases, 0) << "still held";
    imgui.Frame(scene.engine, on, false);
    EXPECT_EQ(scene.counter.releases, 1) << "the release comes with the pointer";
    imgui.Frame(scene.engine, on, false);
    imgui.Frame(scene.engine, on, true);
    EXPECT_EQ(scene.counter.presses, c.showAgain ? 2 : 1) << "a hidden button takes no new press";
  }
}

TEST(SceneInterface, FingersHoldTheirOwnButtonsAndReleaseEvenWhenHidden) {
  ImGuiFrames imgui;
  CountingButton scene;
  const ImVec2 off(900, 600);
  imgui.Frame(scene.engine, off, false);  // places the button
  imgui.ui.FingerDown(7, ImVec2(150, 120));
  imgui.ui.FingerDown(8, ImVec2(900, 600));  // on nothing
  imgui.Frame(scene.engine, off, false);
  EXPECT_EQ(scene.counter.presses, 1);
  scene.button.SetActive(false);
  imgui.Frame(scene.engine, off, false);
  imgui.ui.FingerUp(8);
  imgui.Frame(scene.engine, off, false);
  EXPECT_EQ(scene.counter.releases, 0);
  imgui.ui.FingerUp(7);
  imgui.Frame(scene.engine, off, false);
  EXPECT_EQ(scene.counter.releases, 1);
  imgui.ui.FingerDown(9, ImVec2(150, 120));
  imgui.Frame(scene.engine, off, false);
  EXPECT_EQ(scene.counter.presses, 1) << "hidden: not where the finger lands";
}

TEST(SceneInterface, ACoveredInterfaceTakesNoPressButStillReleases) {
  ImGuiFrames imgui;
  CountingButton scene;
  const ImVec2 on(200, 150);
  imgui.Frame(scene.engine, on, false);
  imgui.Frame(scene.engine, on, true);
  imgui.covered = true;
  imgui.Frame(scene.engine, on, false);
  EXPECT_EQ(scene.counter.releases, 1);
  imgui.Frame(scene.engine, on, true);
  EXPECT_EQ(scene.counter.presses, 1);
}

TEST(SceneInterface, AChildRectIsPlacedInsideItsParentsRect) {
  ImGuiFrames imgui;
  CountingButton scene;
  SceneObject& panel = scene.engine.CreateObject("Panel");
  UiRect& panelRect = panel.AddComponent<UiRect>();
  panelRect.anchorMin = panelRect.anchorMax = panelRect.pivot = {1, 1};
  panelRect.offset = {0, 0};
  panelRect.size = {400, 200};  // x 880..1280, y 520..720
  scene.button.SetParent(&panel);
  UiRect& rect = *scene.button.GetComponent<UiRect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 0.5f};
  rect.offset = {0, 0};
  rect.size = {-40, -40};  // the panel less 20 all round: x 900..1260, y 540..700

  imgui.Frame(scene.engine, ImVec2(200, 150), false);
  imgui.Frame(scene.engine, ImVec2(200, 150), true);
  imgui.Frame(scene.engine, ImVec2(200, 150), false);
  EXPECT_EQ(scene.counter.presses, 0) << "not at the window's top left any more";
  imgui.Frame(scene.engine, ImVec2(905, 545), false);
  imgui.Frame(scene.engine, ImVec2(905, 545), true);
  EXPECT_EQ(scene.counter.presses, 1);
}

TEST(SceneInterface, InputGoesToWhatIsOnTop) {
  // A popup: a modal backdrop over the scene's button, with its own button in the same place.
  struct Case {
    const char* what;
    bool modal;
    bool popupButton;
    int underneathPresses;
  };
  for (const Case c : {Case{"a modal backdrop blocks what is under it everywhere", true, false, 0},
                       Case{"the popup's own button takes the press", true, true, 0},
                       Case{"a plain panel blocks only where the pointer is", false, false, 0}}) {
    SCOPED_TRACE(c.what);
    ImGuiFrames imgui;
    CountingButton scene;  // x 100..300, y 100..200
    SceneObject& backdrop = scene.engine.CreateObject("Backdrop");
    UiRect& area = backdrop.AddComponent<UiRect>();
    area.anchorMin = area.anchorMax = area.pivot = {0, 0};
    area.offset = {0, 0};
    area.size = {400, 300};
    backdrop.AddComponent<UiImage>().modal = c.modal;
    Counter* popup = nullptr;
    if (c.popupButton) {
      SceneObject& o = scene.engine.CreateObject("PopupButton");
      popup = &o.AddComponent<Counter>();
      UiButton& b = o.AddComponent<UiButton>();
      b.onPress.push_back({Ref<Component>(popup), "Down", "PopupButton/Counter.Down"});
      UiRect& r = o.AddComponent<UiRect>();
      r.anchorMin = r.anchorMax = r.pivot = {0, 0};
      r.offset = {150, 120};
      r.size = {100, 50};
    }
    for (const ImVec2 at : {ImVec2(200, 150), ImVec2(110, 110)}) {
      imgui.Frame(scene.engine, at, false);
      imgui.Frame(scene.engine, at, true);
      imgui.Frame(scene.engine, at, false);
    }
    EXPECT_EQ(scene.counter.presses, c.underneathPresses);
    if (popup) {
      EXPECT_EQ(popup->presses, 1) << "only where it is";
    }
    imgui.ui.FingerDown(1, ImVec2(110, 110));
    imgui.Frame(scene.engine, ImVec2(900, 600), false);
    EXPECT_EQ(scene.counter.presses, 0) << "a finger is blocked the same way";
  }
}

TEST(SceneInterface, AMovingPicturesStillPartsJoinTheStillLayerWhileTheMovingOnesAreDrawnEachFrame) {
  // A clock's face stays put while its hand goes round: drawn every frame, the face would
  // cost a software renderer its fringes again and again.
  for (const char* picture : {"clock", "speed", "ring"}) {
    SCOPED_TRACE(picture);
    ImGuiFrames imgui;
    imgui.ui.UseLayers(true);
    Engine engine;
    SceneObject& o = engine.CreateObject("Icon");
    UiRect& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.offset = {100, 100};
    r.size = {96, 96};
    UiImage& image = o.AddComponent<UiImage>();
    image.picture.name = picture;
    image.fillMethod = UiImage::FillMethod::Radial;  // the ring's share grows as the ride goes on
    int drawnEachFrame = 0;
    for (int frame = 0; frame < 30; ++frame) {
      if (image.picture.name == "ring") image.fillAmount = 0.3f + 0.01f * static_cast<float>(frame);
      drawnEachFrame = imgui.Frame(engine, ImVec2(0, 0), false);
    }
    ASSERT_NE(imgui.ui.layers(), nullptr);
    const int still = imgui.ui.layers()->still().VtxBuffer.Size;
    EXPECT_GT(still, drawnEachFrame) << "the face, dial or track is still; only the hand, needle or share moves";
    EXPECT_GT(drawnEachFrame, 0) << "the moving part is still drawn";
  }
}

}  // namespace
}  // namespace tr
