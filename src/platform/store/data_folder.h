#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tr {

// $XDG_DATA_HOME/trailrider when XDG_DATA_HOME is an absolute path, otherwise
// ~/.local/share/trailrider. Throws StoreError when no home folder can be found.
std::filesystem::path DefaultDataFolderFromEnvironment();

// Creates the folder (and its parents) when missing and checks that files can be
// created in it. Throws StoreError naming the folder.
void PrepareDataFolder(const std::filesystem::path& folder);

// "; the disk is full" when the file system holding FILE has no room left and SQLite's
// `reason` does not say so already, else "": SQLite reports a full disk as a plain I/O
// error when it cannot make its side files.
std::string FullDiskNote(const std::filesystem::path& file, std::string_view reason);

// Makes a file created or renamed in the folder survive a power loss.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace tr
