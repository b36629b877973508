/*
 * Ties a simulated body to its scene object. Creation builds the body from the object's colliders
 * and registers it with the scene, which then calls it around each world step. Before a step the
 * object's pose goes to the body if the game changed it; after the step the body's pose goes back.
 * The synced pose is the last one both agreed on, and is how a change by the game is noticed.
 */
#include "platform/physics/physics_body.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_scene.h"

namespace tr {

RigidBody& PhysicsBody::body() const {
  if (!body_) throw MissingReference("physics body not created");
  return *body_;
}

void PhysicsBody::SetPosition(Vector3 p) {
  object().SetPosition(p);
  body().SetPosition(p);
  syncedPosition_ = p;
}

void PhysicsBody::SetRotation(Quaternion r) {
  object().SetRotation(r);
  body().SetRotation(r);
  // Read back from the object, not taken from r, because BeforeWorldStep compares exactly with
  // what the object holds.
  syncedRotation_ = object().rotation();
}

void PhysicsBody::OnCreate() {
  PhysicsScene& scene = PhysicsScene::Of(*this);
  RigidBodySettings s;
  s.mass = mass;
  s.linearDamping = linearDamping;
  s.angularDamping = angularDamping;
  s.friction = friction;
  s.canSleep = canSleep;
  for (BoxCollider* box : object().GetComponents<BoxCollider>()) {
    if (!box->isTrigger) s.boxes.push_back(BoxPart{box->center, box->size * 0.5f, Quaternion()});
  }
  // CreateBody rejects an empty list of boxes, so a default part stands in.
  if (s.boxes.empty()) s.boxes.push_back(BoxPart{});
  s.position = object().position();
  s.rotation = object().rotation();
  tag_ = scene.Register(*this);
  s.userTag = tag_;
  body_ = scene.world().CreateBody(s);
  syncedPosition_ = s.position;
  syncedRotation_ = s.rotation;
  scene.AddParticipant(*this);
}

void PhysicsBody::OnDestroy() {
  // The scene clears its service when it is destroyed, so it may be gone before this component.
  if (PhysicsScene* scene = engine().FindService<PhysicsScene>()) {
    scene->RemoveParticipant(*this);
    scene->Unregister(tag_);
  }
  body_.reset();
}

void PhysicsBody::BeforeWorldStep() {
  if (!body_) return;
  body_->SetEnabled(object().IsLive());
  Vector3 p = object().position();
  Quaternion r = object().rotation();
  if (!(p == syncedPosition_) || !(r == syncedRotation_)) body_->Teleport(p, r);
}

void PhysicsBody::AfterWorldStep() {
  // A disabled body leaves its object where the game put it.
  if (!body_ || !body_->Enabled()) return;
  object().SetPosition(body_->Position());
  object().SetRotation(body_->Rotation());
  syncedPosition_ = object().position();
  syncedRotation_ = object().rotation();
}

void PhysicsBody::Describe(FieldBinder& b) {
  b.Field("mass", mass);
  b.Field("linearDamping", linearDamping);
  b.Field("angularDamping", angularDamping);
  b.Field("friction", friction);
  b.Field("canSleep", canSleep);
  b.Property("velocity", [this] {
    Vector3 v = velocity();
    return nlohmann::json::array({v.x, v.y, v.z});
  });
  b.Property("speed", [this] { return nlohmann::json(velocity().magnitude()); });
  b.Property("centerOfMass", [this] {
    Vector3 c = centerOfMass();
    return nlohmann::json::array({c.x, c.y, c.z});
  });
}

}  // namespace tr
