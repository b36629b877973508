#pragma once
// Shared pieces of the engine core tests: a recording component, a scene list built in
// code, and an engine whose log the test can read.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace tr::testing {

inline constexpr double kFrame = 1.0 / 60.0;

// Records each engine call as "label.call" and runs the hook the test set for it.
class Probe : public ComponentOf<Probe> {
 public:
  static constexpr std::string_view kTypeName = "Probe";

  Probe(std::vector<std::string>* events, std::string label) : events_(events), label_(std::move(label)) {}

  std::function<void(Probe&)> onCreate, onFrame, onPhysics, onGui, onDestroy;
  int order = 0;

  int creationOrder() const override { return order; }
  void OnCreate() override { Call("create", onCreate); }
  void OnFrame() override { Call("frame", onFrame); }
  void OnPhysicsStep() override { Call("physics", onPhysics); }
  void OnImmediateGui() override { Call("gui", onGui); }
  void OnDestroy() override { Call("destroy", onDestroy); }

  const std::string& label() const { return label_; }
  void Record(std::string_view what) {
    if (events_) events_->push_back(label_ + "." + std::string(what));
  }

 private:
  void Call(std::string_view what, const std::function<void(Probe&)>& hook) {
    Record(what);
    if (hook) hook(*this);
  }
  std::vector<std::string>* events_;
  std::string label_;
};

// A scene list whose scenes are built by code.
class FakeScenes : public SceneSource {
 public:
  void Add(std::string name, std::function<void(Scene&)> build) {
    entries_.push_back({std::move(name), std::move(build)});
  }
  int count() const override { return static_cast<int>(entries_.size()); }
  int IndexOfName(std::string_view name) const override {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
  std::unique_ptr<Scene> Build(Engine& engine, int index) override {
    const Entry& e = entries_.at(static_cast<std::size_t>(index));
    auto scene = std::make_unique<Scene>(engine, e.name, index);
    e.build(*scene);
    return scene;
  }

 private:
  struct Entry {
    std::string name;
    std::function<void(Scene&)> build;
  };
  std::vector<Entry> entries_;
};

// An engine with a readable log and a scene list; handler errors fail the test.
class EngineTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(log.recent().empty()) << log.recent().front(); }

  Probe& AddProbe(SceneObject& object, std::string label) {
    return object.AddComponent<Probe>(&events, std::move(label));
  }
  Probe& AddProbeObject(std::string label) { return AddProbe(engine.CreateObject(label), label); }
  void RunFrames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  std::uint64_t frame() const { return engine.time().frameCount(); }
  // Events that name this label, in order.
  std::vector<std::string> EventsOf(std::string_view label) const {
    std::vector<std::string> out;
    std::string prefix = std::string(label) + ".";
    for (const std::string& e : events) {
      if (e.starts_with(prefix)) out.push_back(e);
    }
    return out;
  }

  std::vector<std::string> events;
  std::ostringstream logText;
  Log log{logText};
  FakeScenes scenes;
  Engine engine{EngineServices{.log = &log, .scenes = &scenes}};
};

// Time stands still, so there are no physics steps: the record holds creation, frame,
// immediate-pass and destruction calls only. Frame-counted waits still go on.
class StillEngineTest : public EngineTest {
 protected:
  void SetUp() override { engine.time().SetTimeScale(0.0f); }
};

}  // namespace tr::testing
