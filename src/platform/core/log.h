#pragma once
// The diagnostic log: one line per call, to standard error unless a test gives another
// stream. The game itself writes to it only from the advert and games-service glue.

#include <iosfwd>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class Log {
 public:
  Log();  // standard error
  explicit Log(std::ostream& out) : out_(&out) {}

  void Line(std::string_view text);
  // The same, unless this very line was already written by LineOnce: for a problem that
  // several readers meet (a settings file that cannot be read at all).
  void LineOnce(std::string_view text);
  // Lines also kept in memory (last few hundred), for tests and the overlay.
  const std::vector<std::string>& recent() const { return recent_; }

 private:
  std::ostream* out_;
  std::vector<std::string> recent_;
  std::set<std::string, std::less<>> once_;
};

}  // namespace tr
