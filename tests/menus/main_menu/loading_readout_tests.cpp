// The loading read-out: the loader holds at 0.9 while the course waits for activation,
// so 0.9 is the full bar.

#include <gtest/gtest.h>

#include "menus/menu_glowne.h"

namespace tr {
namespace {

TEST(LoadingReadout, ScalesTheHeldProgressToAFullBar) {
  const struct {
    float progress;
    const char* shown;
  } cases[] = {
      {0.0f, "加载  0%"},  {0.3f, "加载  33%"},  {0.405f, "加载  45%"},
      {0.6f, "加载  67%"}, {0.9f, "加载  100%"}, {1.0f, "加载  100%"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadingReadout(c.progress), c.shown) << c.progress;
}

}  // namespace
}  // namespace tr
