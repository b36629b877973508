#pragma once
// The window's shelf of course pictures: `<folder>/<name>.png`, each read and made a
// texture the first time it is asked for and kept for the run. A picture that is missing
// or damaged is reported once on the log and its film is drawn from shapes instead.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/photo_shelf.h"

namespace tr {

class PhotoTextures final : public PhotoShelf {
 public:
  // Needs the window's drawing context from the first Find to Release.
  PhotoTextures(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {}
  PhotoTextures(const PhotoTextures&) = delete;
  PhotoTextures& operator=(const PhotoTextures&) = delete;
  ~PhotoTextures() override { Release(); }
  // Gives the textures back; while the window's drawing context is still there.
  void Release();

  std::optional<Photo> Find(std::string_view name) override;

 private:
  std::filesystem::path folder_;
  Log& log_;
  std::map<std::string, std::optional<Photo>, std::less<>> shelf_;  // nothing: tried and failed
};

}  // namespace tr
