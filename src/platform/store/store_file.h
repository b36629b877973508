#pragma once

#include "platform/store/sqlite_handle.h"
#include "platform/store/stored_value.h"

#include <chrono>
#include <filesystem>

namespace tr {

struct OpenedStoreFile {
  Database db;
  Statement upsert;
  StoredValues values;
};

// Opens the settings database FILE, first creating it when it is missing or empty.
// An existing file is checked by reading only; a file that is not ours is left exactly
// as it was and reported as a StoreError.
OpenedStoreFile OpenStoreFile(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);

}  // namespace tr
