// The scenes' interface under a bare ImGui context: what is drawn, and hold buttons
// pressed on the way down and released on the way up.

#include "platform/ui/scene_interface.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/core/scene_object.h"
#include "platform/ui/panel_switch.h"
#include "platform/ui/ui_button.h"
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

  // One frame with the pointer at `at`, the main button down or not; returns the
  // number of draw commands' vertices, to tell whether anything was drawn.
  int Frame(Engine& engine, ImVec2 at, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    BeginInterfaceWindow();
    DrawSceneInterface(engine, ImGui::GetFont());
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

}  // namespace
}  // namespace tr
