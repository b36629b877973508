#pragma once
// Notices that can be up together: the live children of the object carrying a UiStack
// (each with its own UiRect) are placed one under the other from the top of the stack's
// rectangle, in scene order, with `spacing` between them; a hidden child leaves no gap.
// A child's rectangle is placed inside its slot (the stack's width, the child's height).

#include "platform/core/component.h"

namespace tr {

class UiStack : public ComponentOf<UiStack> {
 public:
  static constexpr std::string_view kTypeName = "UiStack";

  float spacing = 8.0f;  // reference pixels between two children

  void Describe(FieldBinder& b) override { b.Field("spacing", spacing); }
};

}  // namespace tr
