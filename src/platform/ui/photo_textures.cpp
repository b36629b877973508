#include "platform/ui/photo_textures.h"

#include <cstdint>
#include <variant>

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
  GLint boundTexture = 0, unpackAlignment = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of three bytes a pixel
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
  shelved = Photo{reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), image.width, image.height};
  return shelved;
}

}  // namespace tr
