#pragma once
// A picture of the on-screen interface, tinted, of which a share can be shown: a fill
// amount of 1 shows all of it, 0.25 a quarter (a ring fills round, a bar fills along).
//
// Pictures are drawn by the game's own code, by name (see ui_pictures.h: "coin", "ring",
// "film-valley", ...). Without a picture the image is a plain box: the background of
// a panel, rounded by `rounding`, with an optional light border.

#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace tr {

class UiImage : public ComponentOf<UiImage> {
 public:
  static constexpr std::string_view kTypeName = "UiImage";

  PictureRef picture;
  // The tint as scene files give it: "color": [r, g, b] and "alpha".
  Vector3 color{1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;
  float fillAmount = 1.0f;  // 0..1
  enum class FillMethod { Horizontal, Vertical, Radial };
  FillMethod fillMethod = FillMethod::Horizontal;
  float rounding = 0.0f;  // corner radius of a plain box, reference pixels
  float border = 0.0f;    // width of a plain box's light border, reference pixels
  // A modal layer (a popup's dimmed backdrop): buttons drawn before it take no input.
  bool modal = false;

  Color tint() const { return {color.x, color.y, color.z, alpha}; }
  void SetTint(Color c);
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  void Describe(FieldBinder& b) override;
};

}  // namespace tr
