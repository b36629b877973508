/*
 * Writes log lines to a stream, flushing after each, and keeps the newest 256 in memory.
 */
#include "platform/core/log.h"

#include <iostream>

namespace tr {

namespace {
constexpr std::size_t kKeptLines = 256;
}

Log::Log() : out_(&std::cerr) {}

void Log::Line(std::string_view text) {
  (*out_) << text << '\n';
  out_->flush();
  // Dropping the oldest first keeps the count within the limit.
  if (recent_.size() >= kKeptLines) recent_.erase(recent_.begin());
  recent_.emplace_back(text);
}

void Log::LineOnce(std::string_view text) {
  if (once_.contains(text)) return;
  once_.emplace(text);
  Line(text);
}

}  // namespace tr
