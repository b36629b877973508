#include "platform/ui/photo_textures.h"

#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/png_reader.h"

namespace tr {

void PhotoTextures::Release() {
  for (auto& [name, photo] : shelf_) {
    if (!photo) continue;
    const auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(photo->texture));
    glDeleteTextures(1, &texture);
  }
  shelf_.clear();
}

std::optional<Photo> PhotoTextures::Find(std::string_view name) {
  if (auto it = shelf_.find(name); it != shelf_.end()) return it->second;
  std::optional<Photo>& shelved = shelf_[std::string(name)];
  auto read = ReadPngFile(folder_ / (std::string(name) + ".png"));
  if (auto* why = std::get_if<std::string>(&read)) {
    log_.Line("interface: the film's picture cannot be shown, drawn without it: " + *why);
    return shelved;
  }
  const RgbImage& image = std::get<RgbImage>(read);
  // Made like the interface's font atlas (RGBA bytes, linear filtering, the default wrap):
  // a software rasteriser then draws the picture with a shader it has already built, where
  // another texture kind costs it a new one, a visible stall on the frame it first shows.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 255);
  for (std::size_t i = 0, j = 0; i < image.pixels.size(); i += 3, j += 4)
    std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(i), 3, rgba.begin() + static_cast<std::ptrdiff_t>(j));
  GLint boundTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
  shelved = Photo{reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), image.width, image.height};
  return shelved;
}

}  // namespace tr
