// Timed sequences: when steps run, which clock a wait follows, and stopping by name.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace tr::testing {
namespace {

using Events = std::vector<std::string>;

TimedSequence TwoSteps(Events* events) {
  events->push_back("seq.first");
  co_await WaitNextFrame();
  events->push_back("seq.second");
}

template <class Wait>
TimedSequence WaitThenNoteFrame(Wait wait, const Engine* engine, std::optional<std::uint64_t>* resumedAt) {
  co_await wait;
  *resumedAt = engine->time().frameCount();
}

TimedSequence Tick(int* counter) {
  for (;;) {
    ++*counter;
    co_await WaitNextFrame();
  }
}

TimedSequence EveryFrameAfterWaits(Events* events) {
  for (;;) {
    co_await WaitNextFrame();
    events->push_back("seq.due");
  }
}

TimedSequence EveryEndOfFrame(Events* events) {
  for (;;) {
    co_await WaitEndOfFrame();
    events->push_back("seq.endOfFrame");
  }
}

class RecordingWorld : public PhysicsStepper {
 public:
  explicit RecordingWorld(Events* events) : events_(events) {}
  void Step(float) override { events_->push_back("world.step"); }

 private:
  Events* events_;
};

class RecordingGuiHost : public ImmediateGuiHost {
 public:
  explicit RecordingGuiHost(Events* events) : events_(events) {}
  void BeginPass() override { events_->push_back("gui.begin"); }
  void EndPass() override { events_->push_back("gui.end"); }

 private:
  Events* events_;
};

using SequenceTest = EngineTest;

TEST_F(SequenceTest, FirstStepRunsBeforeTheStarterContinues) {
  Probe& starter = AddProbeObject("starter");
  starter.onCreate = [&](Probe& self) {
    events.push_back("before");
    self.StartSequence(TwoSteps(&events));
    events.push_back("after");
  };
  RunFrames(2);
  EXPECT_EQ(events, (Events{"starter.create", "before", "seq.first", "after", "starter.frame", "starter.gui",
                            "starter.physics", "starter.frame", "seq.second", "starter.gui"}));
}

TEST_F(SequenceTest, FramePhasesRunInOrderAndEndOfFrameComesAfterTheImmediatePass) {
  RecordingWorld world(&events);
  RecordingGuiHost host(&events);
  engine.SetPhysicsStepper(&world);
  engine.SetImmediateGuiHost(&host);
  Probe& p = AddProbeObject("p");
  p.onCreate = [&](Probe& self) {
    self.StartSequence(EveryFrameAfterWaits(&events));
    self.StartSequence(EveryEndOfFrame(&events));
  };
  RunFrames(2, 0.02);  // one physics step per frame
  EXPECT_EQ(
      events,
      (Events{// frame 0: the next-frame wait began in this frame, so it does not end here
              "p.create", "p.physics", "world.step", "p.frame", "gui.begin", "p.gui", "gui.end", "seq.endOfFrame",
              // frame 1
              "p.physics", "world.step", "p.frame", "seq.due", "gui.begin", "p.gui", "gui.end", "seq.endOfFrame"}));
}

struct WaitCase {
  double frameSeconds;
  float timeScale;
  double waitSeconds;
  int framesLater;  // the frame, counted from the one that began the wait, in which it ends
};

void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.waitSeconds << " s at " << c.frameSeconds << " s frames, time scale " << c.timeScale;
}

class ScaledWaitTest : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ScaledWaitTest, EndsOnTheFrameItsScaledSecondsHavePassed) {
  const WaitCase c = GetParam();
  constexpr std::uint64_t kStartFrame = 7;  // some time on the clock already
  engine.time().SetTimeScale(c.timeScale);
  std::optional<std::uint64_t> resumedAt;
  Probe& p = AddProbeObject("p");
  p.onFrame = [&](Probe& self) {
    if (frame() == kStartFrame) self.StartSequence(WaitThenNoteFrame(WaitSeconds(c.waitSeconds), &engine, &resumedAt));
  };
  RunFrames(static_cast<int>(kStartFrame) + c.framesLater + 5, c.frameSeconds);
  ASSERT_TRUE(resumedAt.has_value());
  EXPECT_EQ(*resumedAt, kStartFrame + static_cast<std::uint64_t>(c.framesLater));
}

INSTANTIATE_TEST_SUITE_P(Table, ScaledWaitTest,
                         ::testing::Values(WaitCase{1.0 / 60, 1.0f, 1.0, 60}, WaitCase{1.0 / 60, 1.0f, 0.5, 30},
                                           WaitCase{1.0 / 60, 0.5f, 1.0, 120}, WaitCase{1.0 / 60, 2.0f, 1.0, 30},
                                           WaitCase{0.02, 1.0f, 1.0, 50}, WaitCase{0.1, 1.0f, 0.3, 3},
                                           WaitCase{1.0 / 30, 1.0f, 2.0, 60},
                                           // shorter than a frame, or nothing at all: still the next frame
                                           WaitCase{0.25, 1.0f, 0.1, 1}, WaitCase{1.0 / 60, 1.0f, 0.0, 1}));

TEST_F(SequenceTest, ScaledWaitsFreezeAtTimeScaleZeroWhileFramesAndUnscaledWaitsGoOn) {
  std::optional<std::uint64_t> scaledAt, unscaledAt;
  int frames = 0, physicsWhileFrozen = 0;
  Probe& p = AddProbeObject("p");
  p.onCreate = [&](Probe& self) {
    self.StartSequence(WaitThenNoteFrame(WaitSeconds(1), &engine, &scaledAt));
    self.StartSequence(WaitThenNoteFrame(WaitRealSeconds(1), &engine, &unscaledAt));
  };
  p.onFrame = [&](Probe&) {
    ++frames;
    if (frame() == 10) engine.time().SetTimeScale(0.0f);
    if (frame() == 110) engine.time().SetTimeScale(1.0f);
  };
  p.onPhysics = [&](Probe&) {
    if (frame() > 10 && frame() <= 110) ++physicsWhileFrozen;
  };
  RunFrames(200);
  EXPECT_EQ(frames, 200);
  EXPECT_EQ(physicsWhileFrozen, 0);
  ASSERT_TRUE(unscaledAt && scaledAt);
  EXPECT_EQ(*unscaledAt, 60u);
  // Frames 11 to 110 add no scaled time: the second's remaining 50 frames come after them.
  EXPECT_EQ(*scaledAt, 160u);
}

TEST_F(SequenceTest, ZeroWaitsBegunInAnyPhaseEndInALaterFrame) {
  std::optional<std::uint64_t> fromFrame, fromSequence, fromEndOfFrame, fromGui;
  auto startedBySequence = [](const Engine* e, Component* owner, std::optional<std::uint64_t>* inner,
                              std::optional<std::uint64_t>* afterEndOfFrame) -> TimedSequence {
    co_await WaitNextFrame();
    // A sequence started from the sequence phase is not resumed by that same phase.
    owner->StartSequence(WaitThenNoteFrame(WaitNextFrame(), e, inner));
    co_await WaitEndOfFrame();
    co_await WaitSeconds(0);
    *afterEndOfFrame = e->time().frameCount();
  };
  Probe& p = AddProbeObject("p");
  p.onFrame = [&](Probe& self) {
    if (frame() == 3) {
      self.StartSequence(WaitThenNoteFrame(WaitSeconds(0), &engine, &fromFrame));
      self.StartSequence(startedBySequence(&engine, &self, &fromSequence, &fromEndOfFrame));
    }
  };
  p.onGui = [&](Probe& self) {
    if (frame() == 3) self.StartSequence(WaitThenNoteFrame(WaitRealSeconds(0), &engine, &fromGui));
  };
  RunFrames(8);
  EXPECT_EQ(fromFrame, 4u);
  EXPECT_EQ(fromGui, 4u);
  EXPECT_EQ(fromSequence, 5u);    // started in frame 4's sequence phase
  EXPECT_EQ(fromEndOfFrame, 5u);  // the zero wait began at the end of frame 4
}

TEST_F(SequenceTest, StoppingByNameStopsEveryRunOfThatNameOnThatComponentOnly) {
  SceneObject& o = engine.CreateObject("both");
  Probe& a = AddProbe(o, "a");
  Probe& b = AddProbe(o, "b");  // same object: the name belongs to the component, not the object
  int aa1 = 0, aa2 = 0, ab = 0, ba1 = 0, ba2 = 0, bb = 0;
  a.onCreate = [&](Probe& self) {
    self.StartSequence("a", Tick(&aa1));
    self.StartSequence("a", Tick(&aa2));
    self.StartSequence("b", Tick(&ab));
  };
  b.onCreate = [&](Probe& self) {
    self.StartSequence("a", Tick(&ba1));
    self.StartSequence("a", Tick(&ba2));
    self.StartSequence("b", Tick(&bb));
  };
  a.onFrame = [&](Probe& self) {
    if (frame() == 3) self.StopSequences("a");
  };
  RunFrames(6);
  EXPECT_EQ(aa1, 3);
  EXPECT_EQ(aa2, 3);
  for (int n : {ab, ba1, ba2, bb}) EXPECT_EQ(n, 6);
  SequenceScheduler& s = engine.sequences();
  EXPECT_EQ(s.runningCount(a, "a"), 0u);
  EXPECT_EQ(s.runningCount(a, "b"), 1u);
  EXPECT_EQ(s.runningCount(b, "a"), 2u);
  EXPECT_EQ(s.runningCount(b, "b"), 1u);
}

// Waits of every kind that end in the same frame resume in the order their sequences
// were started, whatever clock they follow; waits on a frozen clock stay put however many
// frames go by (and thousands of them do not disturb the others), then resume in start
// order too.
template <class Wait>
TimedSequence NoteFrameAfter(Wait wait, const Engine* engine, std::vector<std::pair<std::uint64_t, int>>* out,
                             int index) {
  co_await wait;
  out->push_back({engine->time().frameCount(), index});
}

template <class Wait>
TimedSequence RecordAfter(Wait wait, Events* events, std::string name) {
  co_await wait;
  events->push_back(name);
}

TEST_F(EngineTest, DueWaitsOfEveryKindResumeInStartOrderAndFrozenOnesWait) {
  Probe& owner = AddProbeObject("owner");
  RunFrames(1);
  Events order;
  owner.StartSequence(RecordAfter(WaitSeconds(0.05), &order, "scaled1"));
  owner.StartSequence(RecordAfter(WaitNextFrame(), &order, "next1"));
  owner.StartSequence(RecordAfter(WaitRealSeconds(0.05), &order, "unscaled"));
  owner.StartSequence(RecordAfter(WaitSeconds(0.01), &order, "scaled2"));
  owner.StartSequence(RecordAfter(WaitNextFrame(), &order, "next2"));
  RunFrames(2, 0.1);
  EXPECT_EQ(order, (Events{"scaled1", "next1", "unscaled", "scaled2", "next2"}));

  // Frozen: scaled waits stand still, the others go on.
  engine.time().SetTimeScale(0.0f);
  // Started in the reverse order of their ends, ten to a clock value.
  std::vector<std::pair<std::uint64_t, int>> frozen;  // (frame resumed, start index)
  for (int i = 0; i < 5000; ++i)
    owner.StartSequence(NoteFrameAfter(WaitSeconds(1.5 - 1e-3 * (i / 10)), &engine, &frozen, i));
  owner.StartSequence(RecordAfter(WaitSeconds(0.2), &order, "early"));
  owner.StartSequence(RecordAfter(WaitRealSeconds(0.15), &order, "real"));
  order.clear();
  RunFrames(600, 0.1);
  EXPECT_EQ(order, (Events{"real"}));
  EXPECT_EQ(engine.sequences().runningCount(), 5001u);
  EXPECT_TRUE(frozen.empty());

  // Going again: "early" is due first; the frozen ones follow as their waits end.
  engine.time().SetTimeScale(1.0f);
  order.clear();
  RunFrames(4, 0.1);
  EXPECT_EQ(order, (Events{"early"}));
  RunFrames(20, 0.1);
  EXPECT_EQ(order, (Events{"early"}));
  ASSERT_EQ(frozen.size(), 5000u);
  EXPECT_EQ(engine.sequences().runningCount(), 0u);
  EXPECT_GT(frozen.back().first, frozen.front().first) << "over several frames";
  for (std::size_t k = 1; k < frozen.size(); ++k) {
    if (frozen[k].first == frozen[k - 1].first) {
      EXPECT_GT(frozen[k].second, frozen[k - 1].second) << "in start order within a frame";
    } else {
      EXPECT_LT(frozen[k].second / 10, frozen[k - 1].second / 10) << "the ones that end earlier first";
    }
  }
}

}  // namespace
}  // namespace tr::testing
