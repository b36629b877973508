#include "platform/physics/box_collider.h"

#include "platform/core/scene_object.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_scene.h"

namespace tr {

void BoxCollider::OnCreate() {
  PhysicsBody* body = object().GetComponent<PhysicsBody>();
  if (body && !isTrigger) {
    partOfBody_ = true;  // the body took this box into its shape
    return;
  }
  PhysicsScene& scene = PhysicsScene::Of(*this);
  tag_ = scene.Register(*this);
  Vector3 scale = object().lossyScale();
  Vector3 half = Vector3::Scale(size, scale) * 0.5f;
  if (isTrigger) {
    TriggerSettings t;
    t.halfExtents = half;
    t.userTag = tag_;
    if (body) {
      attached_ = true;
      t.attachedTo = &body->body();
      t.position = center;
    } else {
      t.position = object().TransformPoint(center);
      t.rotation = object().rotation();
    }
    trigger_ = scene.world().AddTrigger(t);
  } else {
    StaticBoxSettings s;
    s.centre = object().TransformPoint(center);
    s.halfExtents = half;
    s.rotation = object().rotation();
    s.friction = friction;
    s.userTag = tag_;
    static_ = scene.world().AddBox(s);
  }
  // A fixed box only drops out and comes back with its object; a free-standing trigger
  // also goes where its object goes.
  scene.AddParticipant(*this, static_ ? PhysicsScene::Follows::LivenessOnly : PhysicsScene::Follows::EveryStep);
}

void BoxCollider::BeforeWorldStep() {
  bool live = object().IsLive();
  if (trigger_ && trigger_->Enabled() != live) trigger_->SetEnabled(live);
  if (static_ && static_->Enabled() != live) static_->SetEnabled(live);
  // A free-standing trigger goes where the game moves its object (camera rigs carry one).
  if (trigger_ && !partOfBody_ && !attached_) trigger_->SetPose(object().TransformPoint(center), object().rotation());
}

void BoxCollider::OnDestroy() {
  if (PhysicsScene* scene = engine().FindService<PhysicsScene>(); scene && tag_) {
    scene->Unregister(tag_);
    scene->RemoveParticipant(*this);
  }
  trigger_.reset();
  static_.reset();
}

void BoxCollider::Describe(FieldBinder& b) {
  b.Field("center", center);
  b.Field("size", size);
  b.Field("isTrigger", isTrigger);
  b.Field("friction", friction);
}

}  // namespace tr
