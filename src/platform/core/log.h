#pragma once
// The diagnostic log: one line per call, to standard error unless a test gives another
// stream. The game itself writes to it only from the advert and games-service glue.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class Log {
 public:
  Log();  // standard error
  explicit Log(std::ostream& out) : out_(&out) {}

  void Line(std::string_view text);
  // Lines also kept in memory (last few hundred), for tests and the overlay.
  const std::vector<std::string>& recent() const { return recent_; }

 private:
  std::ostream* out_;
  std::vector<std::string> recent_;
};

}  // namespace tr
