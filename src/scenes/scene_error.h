#pragma once
// A bad scene file or scene list: the message is "FILE:LINE:COLUMN: what is wrong".

#include <stdexcept>
#include <string>

namespace tr {

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tr
