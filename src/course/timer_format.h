#pragma once
// The course clock's read-out: minutes, a colon, and the seconds padded to two digits
// only below 10. Seconds above 59 are shown as they are (2:75): bonus and bought time
// are never folded into minutes.

#include <string>

#include "platform/core/number_format.h"

namespace tr {

inline std::string ClockText(float minutes, float seconds) {
  std::string text;
  if (seconds < 10) text = FormatGeneral(minutes) + ":0" + FormatGeneral(seconds);
  // Between 9 and 10 both apply and this one wins (9.5 reads 1:9.5).
  if (seconds > 9) text = FormatGeneral(minutes) + ":" + FormatGeneral(seconds);
  return text;
}

}  // namespace tr
