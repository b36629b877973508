// The settings database opened from arbitrary bytes. A file that is rejected gets one
// line "FILE: reason" and stays exactly as it was, with nothing left beside it; a file
// that is accepted takes a write and opens again with that value.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_checks.h"
#include "fuzz_folder.h"
#include "platform/store/preference_store.h"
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
    if (entry.path().filename() != "prefs.sqlite")
      tr::fuzz::Broken("a rejected database leaves nothing beside it", entry.path().string());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tr::fuzz::ScratchFolder folder("store");
  folder.Empty();
  const std::string_view bytes = tr::fuzz::AsText(data, size);
  const auto file = folder.Write("prefs.sqlite", bytes);
  constexpr std::chrono::milliseconds kNoWait{0};
  int written = 0;
  try {
    tr::PreferenceStore store = tr::PreferenceStore::Open(folder.path(), kNoWait);
    written = store.GetInt("Coins", 0) == 1 ? 2 : 1;
    store.Entries();
    store.SetInt("Coins", written);
    store.SetFloat("fuzz.float", 0.5f);
  } catch (const tr::StoreWriteError& e) {
    // The file passed every check, yet its own rules may refuse a row: that is reported too.
    tr::fuzz::CheckError(e.what(), file.string(), 0);
    return 0;
  } catch (const tr::StoreError& e) {
    tr::fuzz::CheckError(e.what(), file.string(), 0);
    if (Contents(file) != bytes) tr::fuzz::Broken("a rejected database stays byte for byte as it was", e.what());
    CheckNothingBeside(folder.path());
    return 0;
  }
  try {
    const tr::PreferenceStore again = tr::PreferenceStore::Open(folder.path(), kNoWait);
    if (again.GetInt("Coins", 0) != written || again.GetFloat("fuzz.float", 0) != 0.5f)
      tr::fuzz::Broken("a written value is there when the database opens again", file.string());
  } catch (const tr::StoreError& e) {
    tr::fuzz::Broken("a database that was accepted and written opens again", e.what());
  }
  return 0;
}
