/*
 * Stores a tint and a clamped fill amount, and binds the image's fields by name.
 */
#include "platform/ui/ui_image.h"

namespace tr {

// Colour and alpha are kept apart, and tint() joins them again, so both are written here.
void UiImage::SetTint(Color c) {
  color = {c.r, c.g, c.b};
  alpha = c.a;
}

void UiImage::SetFillAmount(float amount) { fillAmount = mathf::Clamp01(amount); }

void UiImage::Describe(FieldBinder& b) {
  b.Field("picture", picture);
  b.Field("color", color);
  b.Field("alpha", alpha);
  b.Field("fillAmount", fillAmount);
  b.Enum("fillMethod", fillMethod,
         {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial", FillMethod::Radial}});
  b.Field("rounding", rounding);
  b.Field("border", border);
  b.Field("modal", modal);
}

}  // namespace tr
