#pragma once
// The skid effects of one tyre: smoke, the skid sound and the skid trail. The drive
// model asks for them; headless they only keep their state, the window draws the smoke
// and trails from the record and sounds the skid.

#include "platform/core/component.h"
#include "platform/physics/skid_record.h"

namespace tr {

class WheelContact;

class TyreEffects : public ComponentOf<TyreEffects> {
 public:
  static constexpr std::string_view kTypeName = "TyreEffects";

  // The wheel whose contact point the smoke and trail follow (the one on this object
  // when not set).
  Ref<WheelContact> wheel;

  void EmitTyreSmoke();
  void PlayAudio() { record_.PlayAudio(); }
  void StopAudio() { record_.StopAudio(); }
  void EndSkidTrail() { record_.EndSkidTrail(); }
  bool PlayingAudio() const { return record_.PlayingAudio(); }

  const SkidRecord& record() const { return record_; }

  void Describe(FieldBinder& b) override;
  void OnCreate() override;

 private:
  SkidRecord record_;
};

}  // namespace tr
