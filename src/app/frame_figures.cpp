#include "app/frame_figures.h"

#include <sys/resource.h>


namespace tr {

long PeakMemoryKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace tr
