#pragma once
// A text element of the on-screen interface.

#include <string>

#include "platform/core/component.h"

namespace tr {

class UiText : public ComponentOf<UiText> {
 public:
  static constexpr std::string_view kTypeName = "UiText";

  std::string text;

  void Set(std::string value) { text = std::move(value); }
  const std::string& Get() const { return text; }

  void Describe(FieldBinder& b) override { b.Field("text", text); }
};

}  // namespace tr
