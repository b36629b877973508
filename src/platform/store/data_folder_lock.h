#pragma once

#include <filesystem>

namespace tr {

// Keeps other copies of the game out of a data folder while this one plays. Two copies
// on one folder would each keep the stored values in memory and overwrite each
// other's coins and purchases, so the second copy is turned away instead.
// The lock is the operating system's, so it goes with the process, however it ends.
class DataFolderLock {
 public:
  // Creates the folder when missing. Throws StoreError naming the settings database
  // when another running copy holds the folder, or when the lock cannot be taken.
  static DataFolderLock Acquire(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace tr
