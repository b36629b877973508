// Scene-file field binding for every kind of field a component can have.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/operations.h"
#include "scenes/field_access.h"
#include "scenes/scene_error.h"
#include "scenes/scene_file.h"

namespace tr {
namespace {

enum class Drive { Front = 0, Rear = 1, Four = 2 };

// A component with one member for each supported kind of field, so that a single scene text can
// exercise all the bindings. The names given in Describe are the JSON keys, and the tests'
// expected error messages quote them.
class Gadget : public ComponentOf<Gadget> {
 public:
  static constexpr std::string_view kTypeName = "Gadget";
  int count = 0;
  float speed = 0;
  bool on = false;
  std::string label;
  Vector2 size;
  Vector3 offset;
  // The default differs from the values the tests load, so a binding that silently did nothing
  // would be noticed.
  Drive drive = Drive::Four;
  Ref<SceneObject> target;
  Ref<Gadget> partner;
  RefList<SceneObject> wheels;
  RefList<Gadget> gadgets;
  std::vector<float> gears;
  ClipRef sound;
  PictureRef picture;
  std::vector<BoundOperation> onPress;
  // Not bound as a field; it changes just through the Press operation, which makes it a count of
  // calls.
  int pressed = 0;

  // One description serves both directions: loading writes through these bindings and ReadField
  // and ReadAllFields read through them. A new member has to be listed here before a scene can set
  // it.
  void Describe(FieldBinder& b) override {
    b.Field("count", count);
    b.Field("speed", speed);
    b.Field("on", on);
    b.Field("label", label);
    b.Field("size", size);
    b.Field("offset", offset);
    b.Enum("drive", drive, {{"Front", Drive::Front}, {"Rear", Drive::Rear}, {"Four", Drive::Four}});
    b.Field("target", target);
    b.Field("partner", partner);
    b.Field("wheels", wheels);
    b.Field("gadgets", gadgets);
    b.Field("gears", gears);
    b.Field("sound", sound);
    b.Field("picture", picture);
    b.Field("onPress", onPress);
    // A property has a getter and no storage, so it shows up when fields are read, but a scene
    // that tries to set it is refused as read-only.
    b.Property("twice", [this] { return nlohmann::json(count * 2); });
    b.Operation("Press", [this] { ++pressed; });
  }
};

// Gives object B a component of the wrong type, for the case where a Gadget reference points at
// "@B/Other".
class Other : public ComponentOf<Other> {
 public:
  static constexpr std::string_view kTypeName = "Other";
};

ComponentRegistry Registry() {
  ComponentRegistry r;
  r.Add<Gadget>();
  r.Add<Other>();
  return r;
}

std::string Scene(const std::string& gadgetFields) {
  return R"({"name": "t", "objects": [
  {"name": "A", "components": [{"type": "Gadget", "fields": )" +
         gadgetFields + R"(}]},
  {"name": "B", "components": [{"type": "Gadget"}, {"type": "Other"}]}
]})";
}

TEST(FieldBinding, EveryKindOfFieldIsSetAndReadBack) {
  Engine engine;
  auto scene = BuildSceneFromText(engine, Registry(), Scene(R"({
    "count": 7, "speed": 2.5, "on": true, "label": "hi", "size": [1, 2], "offset": [0, 1.5, -2],
    "drive": "Rear", "target": "@B", "partner": "@B/Gadget", "wheels": ["@A", null, "@B"],
    "gadgets": ["@A/Gadget", "@B/Gadget"], "gears": [0.5, 1], "sound": "engine-low",
    "picture": "arrow", "onPress": ["B/Gadget.Press"]})"),
                                  "t.json", 3);
  SceneObject* a = scene->FindByName("A");
  SceneObject* b = scene->FindByName("B");
  auto* g = a->GetComponent<Gadget>();
  EXPECT_EQ(g->count, 7);
  EXPECT_EQ(g->speed, 2.5f);
  EXPECT_TRUE(g->on);
  EXPECT_EQ(g->label, "hi");
  EXPECT_EQ(g->size, Vector2(1, 2));
  EXPECT_EQ(g->offset, Vector3(0, 1.5f, -2));
  EXPECT_EQ(g->drive, Drive::Rear);
  // B comes after A in the text, so references must also resolve to objects that are declared
  // later.
  EXPECT_EQ(g->target.get(), b);
  EXPECT_EQ(g->partner.get(), b->GetComponent<Gadget>());
  ASSERT_EQ(g->wheels.size(), 3u);
  // A null entry keeps its place in the list as an unset reference, so later indexes do not shift.
  EXPECT_FALSE(g->wheels[1]);
  EXPECT_EQ(g->gadgets[0].get(), g);
  EXPECT_EQ(g->sound.name, "engine-low");
  EXPECT_EQ(g->picture.name, "arrow");
  ASSERT_EQ(g->onPress.size(), 1u);
  EXPECT_EQ(scene->name(), "t");
  EXPECT_EQ(scene->buildIndex(), 3);

  // Reading back yields the scene-file form, not raw values: the enum as its name, references as
  // "@Object/Component" paths and the property computed from count, 7 × 2 = 14.
  nlohmann::json all = ReadAllFields(*g);
  EXPECT_EQ(all["drive"], "Rear");
  EXPECT_EQ(all["partner"], "@B/Gadget");
  EXPECT_EQ(all["wheels"], nlohmann::json::array({"@A", nullptr, "@B"}));
  EXPECT_EQ(all["twice"], 14);
  EXPECT_EQ(all["gears"], nlohmann::json::array({0.5, 1}));
  EXPECT_EQ(*ReadField(*g, "speed"), 2.5);
  EXPECT_FALSE(ReadField(*g, "nothing").has_value());
}

TEST(FieldBinding, EnumsByNumberAndShortListsStayShort) {
  Engine engine;
  auto scene = BuildSceneFromText(engine, Registry(), Scene(R"({"drive": 0, "wheels": ["@B"]})"), "t.json", 0);
  auto* g = scene->FindByName("A")->GetComponent<Gadget>();
  EXPECT_EQ(g->drive, Drive::Front);
  EXPECT_EQ(g->wheels.size(), 1u);
  // Indexing past the end of a RefList throws instead of reading out of bounds, unlike a
  // std::vector.
  EXPECT_THROW((void)g->wheels[4], MissingReference);
}

TEST(FieldBinding, WrongValuesAreRefusedWithTheirPlace) {
  struct Case {
    const char* fields;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"count": 1.5})", "field 'count' of Gadget wants a whole number"},
      {R"({"count": "7"})", "wants a number, not a string"},
      {R"({"on": 1})", "wants true or false"},
      {R"({"offset": [1, 2]})", "wants an array of 3 numbers"},
      {R"({"drive": "Sideways"})", "'Sideways' is not one of Front, Rear, Four"},
      {R"({"drive": 5})", "5 is not one of"},
      {R"({"target": "B"})", "wants a reference \"@Object\""},
      {R"({"target": "@B/Gadget"})", "not a component"},
      {R"({"partner": "@B/Other"})", "wants a Gadget, not a Other"},
      {R"({"partner": "@B/Timer"})", "that object has no Timer"},
      {R"({"onPress": ["B/Gadget"]})", "Object/Component.Operation"},
      {R"({"onPress": ["B/Gadget.Fly"]})", "Gadget has no operation Fly"},
      {R"({"twice": 3})", "'twice' of Gadget is read-only"},
      {R"({"speed": 1e300})", "out of the float range"},
      {R"({"colour": 3})", "unknown field 'colour' of Gadget"},
  };
  // Each case gets its own engine, so nothing left from a refused scene can affect the next one.
  // An exception of another type is not caught here and fails the test.
  for (const Case& c : cases) {
    Engine engine;
    try {
      BuildSceneFromText(engine, Registry(), Scene(c.fields), "t.json", 0);
      ADD_FAILURE() << c.fields << " was accepted";
    } catch (const SceneError& e) {
      std::string m = e.what();
      EXPECT_EQ(m.rfind("t.json:2:", 0), 0u) << m;
      EXPECT_NE(m.find(c.expected), std::string::npos) << c.fields << " -> " << m;
    }
  }
}

TEST(FieldBinding, BoundOperationsRunOnTheirComponent) {
  Engine engine;
  engine.ReplaceScene(BuildSceneFromText(engine, Registry(),
                                         Scene(R"({"onPress": ["B/Gadget.Press", "B/Gadget.Press"]})"), "t.json", 0));
  auto* a = engine.FindByName("A")->GetComponent<Gadget>();
  auto* b = engine.FindByName("B")->GetComponent<Gadget>();
  // The same operation is bound twice and must run twice, on B's component and not on A, which
  // holds the list.
  InvokeAll(a->onPress);
  EXPECT_EQ(b->pressed, 2);
  // A bound component that is gone is skipped.
  engine.Destroy(*engine.FindByName("B"));
  engine.RunFrame(1.0 / 60);
  // There is nothing left to compare, since b went with its object; the check is that this call
  // returns without throwing.
  InvokeAll(a->onPress);
}

}  // namespace
}  // namespace tr
