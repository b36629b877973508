// The missing-reference rule: a reference used without a test ends the handler (or the
// whole sequence) where it is met, silently; the next frame starts afresh.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace tr::testing {
namespace {

using Events = std::vector<std::string>;

// Uses either `target` or `list[index]` in every frame, as a component does with a
// scene-set reference it does not test.
class Reader : public ComponentOf<Reader> {
 public:
  static constexpr std::string_view kTypeName = "Reader";
  // The record is borrowed, not owned, and must outlive the component.
  explicit Reader(Events* events) : events_(events) {}

  Ref<SceneObject> target;
  RefList<SceneObject> list;
  bool useList = false;
  std::size_t index = 0;

  void OnFrame() override {
    events_->push_back("reader.top");
    // Both ways go through an untested dereference. If the reference is empty or dead, or the
    // index is past the end, the handler ends here and "reader.after" is not recorded.
    SceneObject& o = useList ? *list[index] : *target;
    o.SetTag("touched");
    events_->push_back("reader.after");
  }

 private:
  Events* events_;
};

enum class Arrange { Present, EmptyRef, ListTooShort, DestroyedTarget };

struct HandlerCase {
  const char* name;
  Arrange arrange;
};

class MissingInHandlerTest : public EngineTest, public ::testing::WithParamInterface<HandlerCase> {};

// The event before the use must appear in every frame and the one after it just when the target is
// present. The later probe shows that the rest of the frame goes on regardless.
TEST_P(MissingInHandlerTest, EndsTheHandlerThereAndTheNextFrameStartsAfresh) {
  // An object already gone before the reader exists: its reference is dead, not empty.
  Ref<SceneObject> doomed(&engine.CreateObject("doomed"));
  engine.Destroy(*doomed);
  // Destroyed objects stay until the end of the frame, so one frame has to run before the
  // reference reads as dead.
  RunFrames(1);
  ASSERT_FALSE(doomed);
  SceneObject& other = engine.CreateObject("other");
  auto& reader = engine.CreateObject("reader").AddComponent<Reader>(&events);
  Probe& later = AddProbeObject("later");  // runs after the reader in every phase
  switch (GetParam().arrange) {
    case Arrange::Present: reader.target = &other; break;
    case Arrange::EmptyRef: break;
    case Arrange::ListTooShort:
      reader.list = RefList<SceneObject>({&other, &other});
      reader.useList = true;
      // The list has two valid entries, so 2 is the first index past the end and the index alone
      // is what is missing.
      reader.index = 2;
      break;
    case Arrange::DestroyedTarget: reader.target = doomed; break;
  }
  RunFrames(3);
  const bool present = GetParam().arrange == Arrange::Present;
  Events expected;
  // The same pattern three times over: a handler that was cut short is called again in the next
  // frame and gets as far as before.
  for (int i = 0; i < 3; ++i) {
    expected.push_back("reader.top");
    if (present) expected.push_back("reader.after");
    expected.push_back("later.frame");
  }
  Events seen;
  for (const std::string& e : events) {
    // Creation, physics and immediate pass events are left out, so the comparison covers the frame
    // handlers alone.
    if (e.starts_with("reader.") || e == "later.frame") seen.push_back(e);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(later.created(), true);
}

// The last argument turns each case's name into the test's suffix. GoogleTest wants such names
// unique and without spaces, which the names here keep to.
INSTANTIATE_TEST_SUITE_P(Table, MissingInHandlerTest,
                         ::testing::Values(HandlerCase{"Present", Arrange::Present},
                                           HandlerCase{"EmptyRef", Arrange::EmptyRef},
                                           HandlerCase{"ListTooShort", Arrange::ListTooShort},
                                           HandlerCase{"DestroyedTarget", Arrange::DestroyedTarget}),
                         [](const auto& info) { return std::string(info.param.name); });

using MissingReferenceTest = EngineTest;

// "p.create" is recorded before the callback runs, and "create.after" is not reached. One creation
// event over two frames shows that the step counts as done and is not repeated.
TEST_F(MissingReferenceTest, InACreationStepEndsItWithoutRetryingAndFramesFollow) {
  Ref<SceneObject> empty;
  Probe& p = AddProbeObject("p");
  p.onCreate = [&](Probe& self) {
    empty->SetActive(false);
    self.Record("create.after");
  };
  RunFrames(2);
  EXPECT_EQ(EventsOf("p"), (Events{"p.create", "p.frame", "p.gui", "p.physics", "p.frame", "p.gui"}));
}

// The target is taken by value, so the coroutine keeps its own copy across the waits. The record
// is a plain pointer and must outlive the sequence.
TimedSequence StepsWithAMissingReference(Events* events, Ref<SceneObject> target) {
  events->push_back("seq.step1");
  co_await WaitNextFrame();
  events->push_back("seq.step2");
  target->SetActive(true);
  events->push_back("seq.step2.after");
  co_await WaitNextFrame();
  events->push_back("seq.step3");
}

// Fails before its first wait, so the failure happens while the sequence is being started, inside
// the caller's own creation step.
TimedSequence FirstStepReadsPastTheList(Events* events, RefList<SceneObject> list) {
  events->push_back("seq.first");
  list[1]->SetActive(true);
  events->push_back("seq.first.after");
  co_await WaitNextFrame();
  events->push_back("seq.second");
}

TEST_F(MissingReferenceTest, InASequenceEndsTheWholeSequence) {
  SceneObject& target = engine.CreateObject("target");
  Probe& p = AddProbeObject("p");
  p.onCreate = [&](Probe& self) {
    // Each start runs its sequence up to the first wait or its end, so "seq.step1" and "seq.first"
    // are recorded before the creation step goes on.
    self.StartSequence("later", StepsWithAMissingReference(&events, Ref<SceneObject>()));
    // One entry in the list makes index 1 missing. That ends the new sequence but not the step
    // starting it, which still records "starter.continues".
    self.StartSequence("first", FirstStepReadsPastTheList(&events, RefList<SceneObject>({&target})));
    events.push_back("starter.continues");
  };
  // Enough frames for "seq.step3" to appear if the sequence had wrongly gone on after the missing
  // reference.
  RunFrames(5);
  Events seen;
  for (const std::string& e : events) {
    if (e.starts_with("seq.") || e == "starter.continues") seen.push_back(e);
  }
  EXPECT_EQ(seen, (Events{"seq.step1", "seq.first", "starter.continues", "seq.step2"}));
  EXPECT_EQ(engine.sequences().runningCount(), 0u);
  EXPECT_EQ(std::count(events.begin(), events.end(), "p.frame"), 5);  // the component goes on
}

}  // namespace
}  // namespace tr::testing
