/*
 * Passes each layout field, with its text name, to whichever binder visits.
 */
#include "platform/ui/ui_rect.h"

namespace tr {

void UiRect::Describe(FieldBinder& b) {
  b.Field("anchorMin", anchorMin);
  b.Field("anchorMax", anchorMax);
  b.Field("pivot", pivot);
  b.Field("offset", offset);
  b.Field("size", size);
}

}  // namespace tr
