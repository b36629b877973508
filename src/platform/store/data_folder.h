#pragma once

#include <filesystem>

namespace tr {

// $XDG_DATA_HOME/trailrider when XDG_DATA_HOME is an absolute path, otherwise
// ~/.local/share/trailrider. Throws StoreError when no home folder can be found.
std::filesystem::path DefaultDataFolderFromEnvironment();

// Creates the folder (and its parents) when missing and checks that files can be
// created in it. Throws StoreError naming the folder.
void PrepareDataFolder(const std::filesystem::path& folder);

// Makes a file created or renamed in the folder survive a power loss.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace tr
