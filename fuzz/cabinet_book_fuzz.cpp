// The cabinet's bookkeeping database opened from arbitrary bytes. A file that is rejected
// gets one line "FILE: reason" and stays exactly as it was, with nothing left beside it;
// a file that is accepted counts a coin, stores it, and opens again with that coin.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "fuzz_checks.h"
#include "fuzz_folder.h"
#include "menus/cabinet_book.h"
#include "platform/core/log.h"
#include "platform/store/store_error.h"

namespace {

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void CheckNothingBeside(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != tr::CabinetBook::kFileName)
      tr::fuzz::Broken("a rejected book leaves nothing beside it", entry.path().string());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tr::fuzz::ScratchFolder folder("cabinet");
  folder.Empty();
  const std::string_view bytes = tr::fuzz::AsText(data, size);
  const auto file = folder.Write(std::string(tr::CabinetBook::kFileName), bytes);
  std::int64_t coins = 0;
  try {
    tr::CabinetBook book = tr::CabinetBook::Open(folder.path());
    coins = book.Total("coins");
    book.CoinInserted();
    (void)book.Json().dump();
    std::ostringstream said;
    tr::Log log(said);
    book.CommitChanges(log);
    if (book.refusedCommits() > 0) {
      // The file passed every check, yet refused the write: that is reported too.
      std::string line = said.str();
      if (!line.empty() && line.back() == '\n') line.pop_back();
      tr::fuzz::CheckError(line, file.string(), 0);
      return 0;
    }
  } catch (const tr::StoreError& e) {
    tr::fuzz::CheckError(e.what(), file.string(), 0);
    if (Contents(file) != bytes) tr::fuzz::Broken("a rejected book stays byte for byte as it was", e.what());
    CheckNothingBeside(folder.path());
    return 0;
  }
  try {
    const tr::CabinetBook again = tr::CabinetBook::Open(folder.path());
    const std::int64_t expected = coins == std::numeric_limits<std::int64_t>::max() ? coins : coins + 1;
    if (again.Total("coins") != expected) tr::fuzz::Broken("a stored coin is there when the book opens again", file.string());
  } catch (const tr::StoreError& e) {
    tr::fuzz::Broken("a book that was accepted and written opens again", e.what());
  }
  return 0;
}
