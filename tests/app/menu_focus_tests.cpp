// The menu focus on the real screens, in-process: from wherever it starts, the arrows
// reach every button a player could press on that screen, at 16:9 and at 4:3.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/content_paths.h"
#include "app/game_components.h"
#include "app/run_facilities.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/open_audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/operations.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/interface_focus.h"
#include "platform/ui/interface_layout.h"
#include "run_game.h"
#include "scenes/scene_list.h"

namespace tr {
namespace {

// Walks the focus over real menu screens and checks that it can get everywhere. A test loads a
// scene, runs frames so the screen settles, and switches panels by invoking named operations on
// scene objects. ExpectAllReachable then lays out the interface at two sizes, collects the buttons
// the focus may rest on, and searches outward from the first focus with the four arrow moves. The
// two sets of names must match exactly, so a stranded button fails the test, and so does landing
// on one outside the set.
class MenuFocusTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.SetService<AudioDevice>(audio.get()); }
  void Load(int index) { engine.ReplaceScene(scenes.Build(engine, index)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60.0);
  }
  void Call(const std::string& object, const std::string& operation) {
    SceneObject* o = engine.FindByName(object);
    ASSERT_NE(o, nullptr) << object;
    bool ran = false;
    // The call stands before `|| ran` on purpose: the other way round, short-circuiting would skip
    // the remaining components once one had answered.
    for (const auto& c : o->components()) ran = InvokeOperation(*c, operation) || ran;
    ASSERT_TRUE(ran) << object << " has no " << operation;
  }

  // Every button the focus can rest on, and those the arrows reach from the first focus.
  void ExpectAllReachable(const std::string& screen) {
    for (auto [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{800.0f, 600.0f}}) {
      SCOPED_TRACE(screen + " at " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
      const InterfaceLayout layout = InterfaceLayout::Of(engine, w, h);
      std::set<std::string> all;
      // Names are what is compared, so two buttons sharing a name on one screen would count as
      // one.
      for (std::size_t i = 0; i < layout.elements().size(); ++i)
        if (layout.Reachable(i) && layout.elements()[i].button->focusable)
          all.insert(layout.elements()[i].object->name());
      ASSERT_FALSE(all.empty());
      InterfaceFocus focus;
      focus.Settle(layout);
      ASSERT_NE(focus.FocusedIn(layout), nullptr) << "a focus from the first frame";
      std::vector<UiButton*> todo = {focus.FocusedIn(layout)};
      std::set<std::string> reached;
      while (!todo.empty()) {
        UiButton* from = todo.back();
        todo.pop_back();
        // A button already in the set is dropped here, which ends the search even though arrow
        // moves lead back and forth between buttons.
        if (!reached.insert(from->object().name()).second) continue;
        for (UiCommand move : {UiCommand::Up, UiCommand::Down, UiCommand::Left, UiCommand::Right}) {
          // Apply moves the focus, so it is put back on `from` before each direction; otherwise
          // Down would start from wherever Up had ended.
          focus.PointedAt(from);
          focus.Apply(move, layout, engine);
          todo.push_back(focus.FocusedIn(layout));
        }
      }
      EXPECT_EQ(reached, all);
    }
  }

  test::TempFolder data;
  PreferenceStore prefs = PreferenceStore::Open(data.path());
  ComponentRegistry registry = GameComponents();
  SceneList scenes = SceneList::Load(SceneListPath("phone"), registry);
  std::ostringstream logText;
  Log log{logText};
  HeadlessDevice device;
  std::unique_ptr<AudioDevice> audio = MakeSilentAudio();
  // The engine is handed raw pointers to the members above it. Members are destroyed in reverse
  // order, so it goes before what it points to; keep it declared after them.
  Engine engine{EngineServices{.prefs = &prefs, .device = &device, .log = &log, .scenes = &scenes}};
  RunFacilities facilities{engine, data.path()};
};

TEST_F(MenuFocusTest, EveryButtonOfEveryScreenCanBeReachedByTheArrows) {
  Load(0);
  Frames(2);
  ExpectAllReachable("main menu");
  Call("MainMenu", "SettingsActivate");
  Frames(1);
  ExpectAllReachable("settings");
  Call("MainMenu", "SettingsDeActivate");
  Call("MainMenu", "PartsShopActivate");
  Frames(1);
  ExpectAllReachable("shop");

  Load(1);
  Frames(2);
  Call("Timer", "PauseGame");
  Frames(1);
  ExpectAllReachable("pause");
  Call("Timer", "ContinueGame");
  // Switching off the three checkpoints wins the course without riding it. The 70 frames after
  // that are about 1.17 s of game time, within which the win panel has to appear.
  for (const char* c : {"checkpoint1", "checkpoint2", "checkpoint3"}) engine.FindByName(c)->SetActive(false);
  Frames(70);
  ASSERT_TRUE(engine.FindByName("youWin")->activeSelf());
  ExpectAllReachable("win");
}

}  // namespace
}  // namespace tr
