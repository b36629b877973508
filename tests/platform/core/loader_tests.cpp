// Scene loading: immediate and background loads, and objects kept across loads.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace tr::testing {
namespace {

using Events = std::vector<std::string>;

// Gives one tick per frame starting with the frame that starts it, so the number of ticks tells
// through how many frames the sequence lived.
TimedSequence TickEachFrame(Probe* owner) {
  for (;;) {
    owner->Record("tick");
    co_await WaitNextFrame();
  }
}

// Registers two scenes whose indexes follow the order of adding, menu 0 and course 1. The builders
// write into the fixture, so a test can set handlers on the menu's probe after LoadMenu().
class LoaderTest : public StillEngineTest {
 protected:
  LoaderTest() {
    scenes.Add("menu", [this](Scene& s) {
      SceneObject& o = s.CreateObject("Menu");
      menu = &o.AddComponent<Probe>(&events, "menu");
      menuObject = &o;
    });
    scenes.Add("course", [this](Scene& s) { s.CreateObject("Course").AddComponent<Probe>(&events, "course"); });
  }
  // Installs the menu directly, without a load request, so it is in place before the first frame
  // runs.
  void LoadMenu() { engine.ReplaceScene(scenes.Build(engine, 0)); }
  // Index in the record of the first event equal to `e`, or the record's size.
  std::size_t Where(std::string_view e) const {
    return static_cast<std::size_t>(std::find(events.begin(), events.end(), e) - events.begin());
  }

  // A plain pointer, valid just as long as the menu scene; after a load, test menuObject instead.
  Probe* menu = nullptr;
  Ref<SceneObject> menuObject;
  SceneLoader& loader = engine.scenes();
};

// The request is made in frame 2, the swap comes when that frame ends, and the course first runs
// in frame 3, the last of the four.
TEST_F(LoaderTest, ImmediateLoadReplacesTheSceneAtTheEndOfTheFrame) {
  LoadMenu();
  EXPECT_EQ(loader.loadedSceneIndex(), 0);
  menu->onFrame = [this](Probe&) {
    if (frame() == 2) loader.LoadScene("course");
  };
  // The immediate pass follows the frame handler that asked for the load, so seeing scene 0 here
  // shows that the request did not swap scenes on the spot.
  menu->onGui = [this](Probe& self) {
    if (frame() == 2) self.Record("gui sees scene " + std::to_string(loader.loadedSceneIndex()));
  };
  RunFrames(4);
  EXPECT_EQ(loader.loadedSceneIndex(), 1);
  EXPECT_EQ(loader.loadedSceneName(), "course");
  EXPECT_FALSE(menuObject);
  Events menuTail = EventsOf("menu");
  // Keeps the last four events, which are the menu's share of frame 2.
  menuTail.erase(menuTail.begin(), menuTail.end() - 4);
  EXPECT_EQ(menuTail, (Events{"menu.frame", "menu.gui", "menu.gui sees scene 0", "menu.destroy"}));
  EXPECT_EQ(EventsOf("course"), (Events{"course.create", "course.frame", "course.gui"}));
  EXPECT_LT(Where("menu.destroy"), Where("course.create"));
}

TEST_F(LoaderTest, ObjectKeptAcrossLoadsSurvivesWhileTheRestOfTheSceneGoes) {
  LoadMenu();
  SceneObject& holder = engine.CreateObject("Holder");
  SceneObject& holderChild = engine.CreateObject("HolderChild");
  holderChild.SetParent(&holder);
  AddProbe(holderChild, "holderChild");
  // Only the holder is marked as kept. The child has no call of its own and must be carried along
  // by its parent.
  AddProbe(holder, "holder").onCreate = [this](Probe& self) {
    engine.KeepAcrossLoads(self.object());
    self.StartSequence(TickEachFrame(&self));
  };
  Ref<SceneObject> holderRef(&holder), childRef(&holderChild);
  RunFrames(2);
  loader.LoadScene(1);
  RunFrames(1);  // replaced at the end of this frame
  EXPECT_FALSE(menuObject);
  // Asserted, not just expected, because the checks below use both objects directly and would
  // touch dead ones if either had gone.
  ASSERT_TRUE(holderRef && childRef);
  EXPECT_EQ(holderChild.parent(), &holder);
  EXPECT_EQ(engine.FindByName("Holder"), &holder);
  EXPECT_EQ(engine.FindByName("Menu"), nullptr);
  EXPECT_EQ(holder.scene(), &engine.persistentScene());
  RunFrames(2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "holder.create"), 1);
  // Five frames ran in all, 2 + 1 + 2, and the first tick came from the creation step. A restarted
  // or stopped sequence would give another count.
  EXPECT_EQ(std::count(events.begin(), events.end(), "holder.tick"), 5);  // its sequence went on
  EXPECT_EQ(std::count(events.begin(), events.end(), "holderChild.frame"), 5);
  EXPECT_EQ(std::count(events.begin(), events.end(), "holderChild.destroy"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "course.create"), 1);
}

TEST_F(LoaderTest, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  LoadMenu();
  constexpr std::uint64_t kStart = 1, kAllow = 9;
  std::shared_ptr<AsyncSceneLoad> load;
  std::vector<float> progress;
  menu->onFrame = [&](Probe&) {
    if (frame() == kStart) {
      load = loader.LoadSceneAsync(1);
      load->allowSceneActivation = false;
    }
    // Frame 0 passes before the load is requested, so there is no progress to read yet.
    if (!load) return;
    // Read once a frame from frame 1 to frame 9, which gives nine values: 0, 0.3, 0.6, then 0.9
    // six times while activation is held back.
    progress.push_back(load->progress());
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(loader.loadedSceneIndex(), 0);
    if (frame() == kAllow) load->allowSceneActivation = true;
  };
  menu->onGui = [&](Probe& self) {
    if (frame() == kAllow) self.Record("gui sees scene " + std::to_string(loader.loadedSceneIndex()));
  };
  // Runs frames 0 to 9, so the frame that allows activation is the last one and the swap at its
  // end is the newest thing that happened.
  RunFrames(static_cast<int>(kAllow) + 1);
  const std::vector<float> expected{0.0f, 0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
  EXPECT_EQ(progress, expected);  // exactly 0.9f: the menu compares it for equality
  ASSERT_TRUE(load);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(loader.loadedSceneIndex(), 1);
  EXPECT_EQ(loader.loadedSceneName(), "course");
  EXPECT_FALSE(menuObject);
  // The held scene was built but nothing in it ran before it replaced the menu.
  EXPECT_LT(Where("menu.gui sees scene 0"), Where("menu.destroy"));
  EXPECT_TRUE(EventsOf("course").empty());
  RunFrames(1);
  EXPECT_EQ(EventsOf("course"), (Events{"course.create", "course.frame", "course.gui"}));
}

// With two scenes the valid indexes are 0 and 1, so 2 and -1 lie just outside at either end. An
// unknown name throws a different exception type from a bad index.
TEST_F(LoaderTest, ScenesOutsideTheListAreRefused) {
  LoadMenu();
  EXPECT_EQ(loader.sceneCount(), 2);
  EXPECT_THROW(loader.LoadScene(2), std::out_of_range);
  EXPECT_THROW(loader.LoadSceneAsync(-1), std::out_of_range);
  EXPECT_THROW(loader.LoadScene("nowhere"), std::invalid_argument);
  // Loads take effect at the end of a frame, so a refused request that was still left pending
  // would show here.
  RunFrames(1);
  EXPECT_EQ(loader.loadedSceneIndex(), 0);
}

}  // namespace
}  // namespace tr::testing
