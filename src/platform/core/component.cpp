/*
 * Hands the sequence calls to the engine's scheduler with this component as their owner. They
 * reach the engine through object_, which is null until set, so a constructor must not call them.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace tr {

Engine& Component::engine() const { return object_->engine(); }

void Component::StartSequence(TimedSequence sequence) { StartSequence(std::string(), std::move(sequence)); }

void Component::StartSequence(std::string name, TimedSequence sequence) {
  engine().sequences().Start(*this, std::move(name), std::move(sequence));
}

void Component::StopSequences(std::string_view name) { engine().sequences().Stop(*this, name); }

void Component::StopAllSequences() { engine().sequences().StopAll(*this); }

}  // namespace tr
