#pragma once
// A stick used as arrow keys in the menus: pushed past 0.6 it gives one move, and it gives
// another only after it has come back inside 0.3 (so a stick held over stays one move, and
// a shaky one near the edge does not stutter).

#include <cmath>

namespace tr {

class StickPush {
 public:
  static constexpr float kPush = 0.6f;
  static constexpr float kBack = 0.3f;

  // -1 or +1 for the value that pushes the stick that way; 0 for any other.
  int Feed(float value) {
    const int now = std::fabs(value) < kBack ? 0 : value >= kPush ? 1 : value <= -kPush ? -1 : held_;
    const bool pushed = now != 0 && now != held_;
    held_ = now;
    return pushed ? now : 0;
  }

 private:
  int held_ = 0;  // the direction the stick is held in: -1, 0, 1
};

}  // namespace tr
