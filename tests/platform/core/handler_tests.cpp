// The engine calls each component only for the handlers its class has, in attach order
// across kinds, and liveness follows every change of an active flag, a parent or a
// destruction at once (the engine keeps it between changes).

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace tr::testing {
namespace {

using Events = std::vector<std::string>;

// A frame handler and nothing else.
class FrameOnly : public ComponentOf<FrameOnly> {
 public:
  static constexpr std::string_view kTypeName = "FrameOnly";
  explicit FrameOnly(Events* events) : events_(events) {}
  void OnFrame() override { events_->push_back("frameOnly.frame"); }

 private:
  Events* events_;
};

// An immediate-mode handler given by a base between ComponentOf and the class.
template <class Derived>
class GuiBase : public ComponentOf<Derived> {
 public:
  explicit GuiBase(Events* events) : events_(events) {}
  void OnImmediateGui() override { events_->push_back("guiBase.gui"); }

 private:
  Events* events_;
};
class GuiChild : public GuiBase<GuiChild> {
 public:
  static constexpr std::string_view kTypeName = "GuiChild";
  using GuiBase::GuiBase;
};

// Written on Component directly: the engine cannot tell, so it calls everything.
class Plain : public Component {
 public:
  explicit Plain(Events* events) : events_(events) {}
  std::string_view typeName() const override { return "Plain"; }
  void OnPhysicsStep() override { events_->push_back("plain.physics"); }

 private:
  Events* events_;
};

TEST_F(EngineTest, EachComponentGetsTheHandlersItsClassHasInAttachOrder) {
  SceneObject& o = engine.CreateObject("mixed");
  auto& frameOnly = o.AddComponent<FrameOnly>(&events);
  auto& gui = o.AddComponent<GuiChild>(&events);
  auto& plain = o.AddComponent<Plain>(&events);
  Probe& probe = AddProbe(o, "probe");
  EXPECT_EQ(frameOnly.handlers(), Component::kFrameHandler);
  EXPECT_EQ(gui.handlers(), Component::kImmediateGuiHandler);
  EXPECT_EQ(plain.handlers(), Component::kEveryHandler);
  EXPECT_EQ(probe.handlers(), Component::kEveryHandler);

  RunFrames(1, 0.02);  // exactly one physics step
  EXPECT_EQ(events, (Events{"probe.create", "plain.physics", "probe.physics", "frameOnly.frame", "probe.frame",
                            "guiBase.gui", "probe.gui"}));

  // Switched off and destroyed components drop out of every kind of pass.
  events.clear();
  frameOnly.SetEnabled(false);
  engine.DestroyComponent(gui);
  RunFrames(1, 0.02);
  EXPECT_EQ(events, (Events{"plain.physics", "probe.physics", "probe.frame", "probe.gui"}));
}

TEST_F(StillEngineTest, LivenessFollowsEveryChangeAtOnce) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& root, SceneObject& middle, SceneObject& leaf, SceneObject& other)> change;
    bool leafLive;
  };
  const Case cases[] = {
      {"nothing", [](auto&, auto&, auto&, auto&) {}, true},
      {"the root switched off", [](auto& root, auto&, auto&, auto&) { root.SetActive(false); }, false},
      {"the root off and on again",
       [](auto& root, auto&, auto&, auto&) {
         root.SetActive(false);
         root.SetActive(true);
       },
       true},
      {"moved under an object that is off",
       [](auto&, auto&, auto& leaf, auto& other) {
         other.SetActive(false);
         leaf.SetParent(&other);
       },
       false},
      {"the middle off, then the leaf moved out of it",
       [](auto&, auto& middle, auto& leaf, auto&) {
         middle.SetActive(false);
         leaf.SetParent(nullptr);
       },
       true},
      {"the middle destroyed", [this](auto&, auto& middle, auto&, auto&) { engine.Destroy(middle); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& root = engine.CreateObject("root");
    SceneObject& middle = engine.CreateObject("middle");
    middle.SetParent(&root);
    SceneObject& leaf = engine.CreateObject("leaf");
    leaf.SetParent(&middle);
    SceneObject& other = engine.CreateObject("other");
    // Some cases destroy objects themselves: the clean-up below takes what is left.
    std::vector<Ref<SceneObject>> alive = {Ref<SceneObject>(&root), Ref<SceneObject>(&middle),
                                           Ref<SceneObject>(&leaf), Ref<SceneObject>(&other)};
    events.clear();
    AddProbe(leaf, "leaf");
    RunFrames(1);
    ASSERT_TRUE(leaf.IsLive());  // asked once, so the engine holds the answer
    c.change(root, middle, leaf, other);
    EXPECT_EQ(leaf.IsLive(), c.leafLive) << "between frames";
    events.clear();
    RunFrames(1);
    const Events calls = EventsOf("leaf");
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "leaf.frame") != calls.end(), c.leafLive) << "frame calls";
    for (Ref<SceneObject>& o : alive)
      if (o) engine.Destroy(*o);
    RunFrames(1);
  }
}

}  // namespace
}  // namespace tr::testing
