#pragma once
// A course-scene marker: it has no fields and does nothing; it only marks the object
// that carries it.

#include "platform/core/component.h"

namespace tr {

class poziom : public ComponentOf<poziom> {
 public:
  static constexpr std::string_view kTypeName = "poziom";

  void Describe(FieldBinder& b) override;
};

}  // namespace tr
