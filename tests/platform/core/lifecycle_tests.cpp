// Object and component lifecycle: creation when first live, creation order, finding by
// tag, destruction, and the fixed physics step.

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace tr::testing {
namespace {

using Events = std::vector<std::string>;

using LifecycleTest = StillEngineTest;

// Expected lists hold the exact order of events for one label, so an extra, lost or reordered call
// fails. The child's own flag stays on; its parent's flag alone keeps it from being live.
TEST_F(LifecycleTest, InactiveObjectsAreCreatedWhenFirstLiveAndNeverCalledBefore) {
  SceneObject& self = engine.CreateObject("self");
  self.SetActive(false);
  AddProbe(self, "self");
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetActive(false);
  SceneObject& child = engine.CreateObject("child");
  child.SetParent(&parent);
  AddProbe(child, "child");
  SceneObject& late = engine.CreateObject("late");
  late.SetActive(false);
  AddProbe(late, "late");
  Probe& switcher = AddProbeObject("switcher");
  switcher.onFrame = [&](Probe&) {
    if (frame() == 3) parent.SetActive(true);  // during the frame handlers
  };
  // Frames count from 0: this run covers frames 0 to 2, so the switcher's condition for frame 3 is
  // first met in the next run.
  RunFrames(3);
  EXPECT_TRUE(EventsOf("self").empty());
  EXPECT_TRUE(EventsOf("child").empty());

  self.SetActive(true);  // between frames
  // Frames 3 and 4. Both activations fall in frame 3, one before it starts and one inside it,
  // which is why the two expected lists differ.
  RunFrames(2);
  // Activated between frames: created before anything else of the frame.
  EXPECT_EQ(EventsOf("self"), (Events{"self.create", "self.frame", "self.gui", "self.frame", "self.gui"}));
  // Activated by a frame handler: created before the rest of that frame, whose frame
  // handlers it missed.
  EXPECT_EQ(EventsOf("child"), (Events{"child.create", "child.gui", "child.frame", "child.gui"}));
  EXPECT_TRUE(EventsOf("late").empty());

  // Creation happens once, however often the object comes and goes.
  self.SetActive(false);
  // One whole frame has to pass with the object off; otherwise switching it off and on again would
  // go unnoticed by the engine.
  RunFrames(1);
  self.SetActive(true);
  RunFrames(1);
  // The first event being the creation shows that no handler came before it; the count below shows
  // that coming back did not create it again.
  EXPECT_EQ(EventsOf("self").front(), "self.create");
  EXPECT_EQ(std::count(events.begin(), events.end(), "self.create"), 1);
}

// The scene is filled before the engine gets it, so all four probes wait for creation in the same
// frame and their order values are already set.
TEST_F(LifecycleTest, CreationRunsLowerCreationOrderFirstThenSceneOrder) {
  auto scene = std::make_unique<Scene>(engine, "orders", 0);
  struct Made {
    const char* label;
    int order;
  };
  // Listed out of order on purpose: "fifth" stands first in the scene but has order 5, so plain
  // scene order would fail. The two zeros tie and fall back to scene order, A before B.
  for (Made s : {Made{"fifth", 5}, Made{"first", -1}, Made{"zeroA", 0}, Made{"zeroB", 0}}) {
    scene->CreateObject(s.label).AddComponent<Probe>(&events, s.label).order = s.order;
  }
  engine.ReplaceScene(std::move(scene));
  RunFrames(1);
  Events creates;
  // The record also holds the frame and immediate pass events of that frame, so the creations are
  // picked out before comparing.
  for (const std::string& e : events) {
    if (e.ends_with(".create")) creates.push_back(e);
  }
  EXPECT_EQ(creates, (Events{"first.create", "zeroA.create", "zeroB.create", "fifth.create"}));
}

// Whether an object is live has to be judged when its own creation comes up, not once for the
// whole batch at the start of the frame, since an earlier creation step can change it.
TEST_F(LifecycleTest, ObjectSwitchedOffByAnEarlierCreationStepIsNotCreatedYet) {
  // As a course's start-up picks one of two vehicle variants that both start active.
  SceneObject& chosen = engine.CreateObject("chosen");
  chosen.SetActive(false);
  AddProbe(chosen, "chosen");
  SceneObject& other = engine.CreateObject("other");
  AddProbe(other, "other");
  Probe& starter = AddProbeObject("starter");
  // The starter is last in scene order, so without the lower order its step would come after
  // "other" had already been created.
  starter.order = -1;
  starter.onCreate = [&](Probe&) {
    chosen.SetActive(true);
    other.SetActive(false);
  };
  RunFrames(2);
  EXPECT_EQ(EventsOf("chosen").front(), "chosen.create");
  EXPECT_TRUE(EventsOf("other").empty());
  // Being passed over earlier does not lose the creation: it happens in the first frame in which
  // the object is live, followed by that frame's usual handlers.
  other.SetActive(true);
  RunFrames(1);
  EXPECT_EQ(EventsOf("other"), (Events{"other.create", "other.frame", "other.gui"}));
}

// Each case rearranges a fresh engine and then asks for the tag without running a frame, so the
// answer must follow the change at once and not wait for end-of-frame work.
TEST(FindWithTag, SeesLiveObjectsOnly) {
  struct Case {
    const char* name;
    std::function<void(Engine&, SceneObject&)> arrange;
    bool found;
  };
  const Case cases[] = {
      {"live", [](Engine&, SceneObject&) {}, true},
      {"own flag off", [](Engine&, SceneObject& o) { o.SetActive(false); }, false},
      {"parent's flag off",
       [](Engine& e, SceneObject& o) {
         // Two levels of parents, with the flag cleared at the top, so looking at the direct
         // parent alone would wrongly report the object as live.
         SceneObject& grandparent = e.CreateObject("grandparent");
         SceneObject& parent = e.CreateObject("parent");
         parent.SetParent(&grandparent);
         o.SetParent(&parent);
         grandparent.SetActive(false);
       },
       false},
      {"destroyed, still in this frame", [](Engine& e, SceneObject& o) { e.Destroy(o); }, false},
      {"parent destroyed",
       [](Engine& e, SceneObject& o) {
         // The tagged object is not destroyed itself; it stops being found because its parent is.
         SceneObject& parent = e.CreateObject("parent");
         o.SetParent(&parent);
         e.Destroy(parent);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    // It comes first in the scene, so a search that stopped at the first matching tag without
    // testing for live objects would not reach the second one.
    SceneObject& earlier = engine.CreateObject("earlier");  // same tag, but switched off
    earlier.SetTag("Player");
    earlier.SetActive(false);
    SceneObject& o = engine.CreateObject("o");
    o.SetTag("Player");
    c.arrange(engine, o);
    EXPECT_EQ(engine.FindWithTag("Player"), c.found ? &o : nullptr);
  }
}

// The same tag asked again after a change gives the answer for the scene as it is now.
TEST(FindWithTag, AnswersAgainAfterEachChange) {
  struct Case {
    const char* name;
    // The change gets both tagged objects and hands back what the next lookup must return, null
    // when no live object carries the tag any more.
    std::function<SceneObject*(Engine&, SceneObject& off, SceneObject& found)> change;  // returns the new answer
  };
  const Case cases[] = {
      {"an earlier object switched on",
       [](Engine&, SceneObject& off, SceneObject&) {
         // This object was made before the found one, so once live it takes over as the first
         // match.
         off.SetActive(true);
         return &off;
       }},
      {"the found object switched off",
       [](Engine&, SceneObject&, SceneObject& found) -> SceneObject* {
         found.SetActive(false);
         return nullptr;
       }},
      {"the found object's tag changed",
       [](Engine&, SceneObject&, SceneObject& found) -> SceneObject* {
         found.SetTag("Untagged");
         return nullptr;
       }},
      {"an earlier live object given the tag",
       [](Engine& e, SceneObject&, SceneObject&) {
         // The front object was created without the tag. Tagging it must move the answer forward
         // even though the previously found object is unchanged.
         SceneObject& first = *e.currentScene().objects().front();
         first.SetTag("Player");
         return &first;
       }},
      {"a new object with the tag, the found one gone",
       [](Engine& e, SceneObject&, SceneObject& found) {
         // Destroying without running a frame leaves the old object in place for now, so the
         // lookup has to pass over it and reach the new one.
         e.Destroy(found);
         SceneObject& added = e.CreateObject("added");
         added.SetTag("Player");
         return &added;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.CreateObject("first");
    SceneObject& off = engine.CreateObject("off");
    off.SetTag("Player");
    off.SetActive(false);
    SceneObject& found = engine.CreateObject("found");
    found.SetTag("Player");
    // The lookup before the change matters: an answer remembered from here would come back as a
    // wrong result below.
    ASSERT_EQ(engine.FindWithTag("Player"), &found);
    SceneObject* expected = c.change(engine, off, found);
    EXPECT_EQ(engine.FindWithTag("Player"), expected);
  }
  // Nothing found, then an object with the tag comes.
  Engine engine;
  // A miss is asked for first as well, so a remembered "not found" would also show.
  EXPECT_EQ(engine.FindWithTag("Boost"), nullptr);
  SceneObject& boost = engine.CreateObject("boost");
  boost.SetTag("Boost");
  EXPECT_EQ(engine.FindWithTag("Boost"), &boost);
}

// Records one tick when started and one after each wait, without end. It keeps a plain pointer to
// its owner, so it has to be stopped before the probe is gone.
TimedSequence TickEachFrame(Probe* owner) {
  for (;;) {
    owner->Record("tick");
    co_await WaitNextFrame();
  }
}

TEST_F(LifecycleTest, DestroyedObjectStopsAtOnceAndIsGoneAtTheEndOfTheFrame) {
  SceneObject& victim = engine.CreateObject("victim");
  Probe& victimProbe = AddProbe(victim, "victim");
  SceneObject& child = engine.CreateObject("child");
  child.SetParent(&victim);
  AddProbe(child, "child");
  Probe& killer = AddProbeObject("killer");  // created after the victim, so it runs after it
  // Starting a sequence runs it up to its first wait, so the first tick is recorded inside the
  // creation step, before the first frame event.
  victimProbe.onCreate = [](Probe& self) { self.StartSequence(TickEachFrame(&self)); };
  killer.onFrame = [&](Probe&) {
    if (frame() == 2) {
      engine.Destroy(victim);
      // Still there until the end of the frame, but no longer live.
      EXPECT_TRUE(victim.destroyed());
      // The child was not destroyed directly, but it stops being live together with its parent,
      // and lookups by name stop seeing it in the same handler.
      EXPECT_FALSE(child.IsLive());
      EXPECT_EQ(engine.FindByName("child"), nullptr);
    }
  };
  // Taken while everything exists. After the run the plain references above may no longer be used,
  // whereas a Ref can still be tested and reads false once its target is gone.
  Ref<SceneObject> victimRef(&victim), childRef(&child);
  Ref<Probe> probeRef(&victimProbe);
  RunFrames(4);
  // Frame 2: its frame handler had run, but no sequence step or immediate pass followed.
  const Events perFrame{"victim.frame", "victim.tick", "victim.gui"};
  // Frame 0, where the tick comes from the creation step and so precedes the frame event. In frame
  // 1 it falls between the frame handler and the immediate pass.
  Events expected{"victim.create", "victim.tick", "victim.frame", "victim.gui"};
  expected.insert(expected.end(), perFrame.begin(), perFrame.end());
  // Frame 2: the victim's handler ran before the killer's, then nothing but the destruction
  // follows. Frame 3 adds no event at all.
  expected.insert(expected.end(), {"victim.frame", "victim.destroy"});
  EXPECT_EQ(EventsOf("victim"), expected);
  EXPECT_EQ(EventsOf("child").back(), "child.destroy");
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  // The endless sequence does not stop by itself, so a count of zero shows that it went with its
  // owner.
  EXPECT_EQ(engine.sequences().runningCount(), 0u);
  // Just the killer is left; the child went with the victim.
  EXPECT_EQ(engine.AllObjects().size(), 1u);
}

TEST_F(StillEngineTest, DestroyedComponentStopsAtOnceWhileItsObjectStays) {
  SceneObject& holder = engine.CreateObject("holder");
  Probe& doomed = AddProbe(holder, "doomed");
  Probe& neighbour = AddProbe(holder, "neighbour");
  neighbour.onFrame = [&](Probe&) {
    // The neighbour was added second, so the doomed component's handler for frame 1 has already
    // run by now.
    if (frame() == 1) engine.DestroyComponent(doomed);
  };
  Ref<Probe> doomedRef(&doomed);
  RunFrames(3);
  // Destroyed in frame 1 after its own frame handler: no immediate pass, then OnDestroy.
  EXPECT_EQ(EventsOf("doomed"),
            (Events{"doomed.create", "doomed.frame", "doomed.gui", "doomed.frame", "doomed.destroy"}));
  EXPECT_FALSE(doomedRef);
  // The doomed component was added first and would be the first match if it were still listed.
  EXPECT_EQ(holder.GetComponent<Probe>(), &neighbour);
  EXPECT_EQ(holder.components().size(), 1u);
  EXPECT_TRUE(holder.IsLive());
}

// The lookups an object keeps must not hide a component added or destroyed after them.
TEST_F(StillEngineTest, AllComponentsOfAKindFollowAdditionsAndDestructionsAfterALookup) {
  SceneObject& holder = engine.CreateObject("holder");
  // Asking while there are no probes comes first, so that a kept empty answer would hide the two
  // added next.
  EXPECT_TRUE(holder.GetComponents<Probe>().empty());
  Probe& first = AddProbe(holder, "first");
  Probe& second = AddProbe(holder, "second");
  EXPECT_EQ(holder.GetComponents<Probe>(), (std::vector<Probe*>{&first, &second}));
  // No frame runs in this test, so a destroyed component has to leave the lookup at once and not
  // at the end of a frame.
  engine.DestroyComponent(first);
  EXPECT_EQ(holder.GetComponents<Probe>(), (std::vector<Probe*>{&second}));
  engine.DestroyComponent(second);
  EXPECT_TRUE(holder.GetComponents<Probe>().empty());
  EXPECT_EQ(holder.GetComponent<Probe>(), nullptr);
}

struct PhysicsCase {
  double frameSeconds;
  float timeScale;
  int frames;
  int steps;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a case in its output;
// without it the struct would be printed as raw bytes.
void PrintTo(const PhysicsCase& c, std::ostream* os) {
  *os << c.frames << " frames of " << c.frameSeconds << " s, time scale " << c.timeScale;
}

class PhysicsStepTest : public EngineTest, public ::testing::WithParamInterface<PhysicsCase> {};

TEST_P(PhysicsStepTest, StepsFollowScaledTimeAtTheFixedStep) {
  const PhysicsCase c = GetParam();
  engine.time().SetTimeScale(c.timeScale);
  int steps = 0;
  Probe& p = AddProbeObject("p");
  p.onPhysics = [&](Probe&) {
    ++steps;
    // Inside a physics step the delta is the fixed step whatever the time scale; scaling changes
    // how many steps run, not their length.
    EXPECT_EQ(engine.time().deltaTime(), 0.02f);
    EXPECT_TRUE(engine.time().inPhysicsStep());
  };
  // The frame delta is the scaled frame length, and it is not cut down on a stall: a 0.5 s frame
  // reports 0.5 although its 17 steps cover just 0.34 s.
  p.onFrame = [&](Probe&) { EXPECT_EQ(engine.time().deltaTime(), static_cast<float>(c.frameSeconds * c.timeScale)); };
  RunFrames(c.frames, c.frameSeconds);
  EXPECT_EQ(steps, c.steps);
}

// Steps are scaled seconds divided by 0.02: 180 frames of 1/60 s make 3 s and 150 steps, or 75 at
// half speed. A 0.5 s frame would need 25 steps but is held to 17, so two of them give 34.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsStepTest,
                         ::testing::Values(PhysicsCase{1.0 / 60, 1.0f, 180, 150},  // 3 s
                                           PhysicsCase{1.0 / 60, 0.0f, 180, 0}, PhysicsCase{1.0 / 60, 0.5f, 180, 75},
                                           PhysicsCase{0.02, 1.0f, 150, 150}, PhysicsCase{1.0 / 30, 1.0f, 90, 150},
                                           PhysicsCase{1.0 / 144, 1.0f, 432, 150},
                                           // a long stall catches up at most 17 steps per frame
                                           PhysicsCase{0.5, 1.0f, 2, 2 * Engine::kMaxPhysicsStepsPerFrame}));

}  // namespace
}  // namespace tr::testing
