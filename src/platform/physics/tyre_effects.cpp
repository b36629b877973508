/*
 * Ties one tyre's skid record to a wheel contact and exposes its state for inspection.
 */
#include "platform/physics/tyre_effects.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene_object.h"
#include "platform/physics/wheel_contact.h"

namespace tr {

void TyreEffects::OnCreate() {
  if (!wheel) wheel = Ref<WheelContact>(object().GetComponent<WheelContact>());
}

void TyreEffects::EmitTyreSmoke() {
  WheelContact* w = wheel.get();
  // Attached afresh on each emission, since the wheel may have come or gone. created() is tested
  // first because model() throws without a model.
  record_.AttachTo(w && w->created() ? &w->model() : nullptr);
  record_.EmitTyreSmoke();
}

void TyreEffects::Describe(FieldBinder& b) {
  b.Field("wheel", wheel);
  b.Property("playingAudio", [this] { return nlohmann::json(PlayingAudio()); });
  b.Property("smokeEmissions", [this] { return nlohmann::json(record_.SmokeEmissions()); });
  b.Property("trailOpen", [this] { return nlohmann::json(record_.TrailOpen()); });
}

}  // namespace tr
