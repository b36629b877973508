/*
 * Keeps a texture and a recorded list of shapes for each key, so a film's shapes are built again
 * only when a new picture of it is due. Frame runs while the interface is laid out: it makes the
 * texture, records the shapes and returns the texture before they are in it. Refresh has to follow
 * before that interface is rendered: it draws the recorded shapes into the textures, drops the
 * films not asked for since the last Refresh and resets the flags for the next frame.
 */
#include "platform/ui/film_frames.h"

#include <epoxy/gl.h>
#include <imgui_impl_opengl3.h>

#include <cmath>
#include <cstdint>

#include "platform/ui/offscreen_draw.h"
#include "platform/ui/ui_pictures.h"

namespace tr {

void FilmFrames::Release() {
  for (auto& [key, film] : films_) Free(film);
  films_.clear();
}

// Zeroing both names makes a second call harmless and tells Frame that a new texture is needed.
void FilmFrames::Free(Film& film) {
  if (film.framebuffer) glDeleteFramebuffers(1, &film.framebuffer);
  if (film.texture) glDeleteTextures(1, &film.texture);
  film.framebuffer = film.texture = 0;
}

void FilmFrames::Make(Film& film) {
  MakePictureTarget(film.texture, film.framebuffer, static_cast<int>(film.max.x - film.min.x),
                    static_cast<int>(film.max.y - film.min.y));
}

FilmPicture FilmFrames::Frame(const void* key, std::string_view name, const GuiRect& box, double seconds) {
  const ImGuiIO& io = ImGui::GetIO();
  const float sx = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
  const float sy = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.0f;
  // Whole pixels, so that the picture is copied pixel for pixel.
  const ImVec2 min(std::floor(box.x * sx), std::floor(box.y * sy));
  // Rounding goes outwards so no edge is cut: x 10.3 and width 20 at scale 1.5 span 15.45 to
  // 45.45, giving pixels 15 to 46.
  const ImVec2 max(std::ceil((box.x + box.width) * sx), std::ceil((box.y + box.height) * sy));
  Film& film = films_.try_emplace(key, ImGui::GetDrawListSharedData()).first->second;
  const bool resized = film.min.x != min.x || film.min.y != min.y || film.max.x != max.x || film.max.y != max.y;
  if (resized || film.name != name || !film.texture) {
    Free(film);
    film.due = true;
  }
  // A clock that went backwards makes the film due at once; otherwise one drawn at 2.00 s is due
  // again from about 2.042 s.
  if (seconds < film.drawnAt || seconds - film.drawnAt >= 1.0 / kFramesPerSecond) film.due = true;
  film.min = min;
  film.max = max;
  film.name = name;
  film.shown = true;
  if (!film.texture && max.x > min.x && max.y > min.y) Make(film);
  if (film.due) {
    // The shapes as they would be drawn in the window, kept for Refresh.
    film.shapes._ResetForNewFrame();
    // The reset restored the shared default flags, and this list belongs to no window, so flags,
    // clip rectangle and texture are set here before any shape.
    film.shapes.Flags = ImGui::GetWindowDrawList()->Flags;
    film.shapes.PushClipRect(ImVec2(box.x, box.y), ImVec2(box.x + box.width, box.y + box.height));
    film.shapes.PushTextureID(io.Fonts->TexID);
    DrawNamedPicture(film.shapes, name, PictureFrame::Of(box), Color::White(), 1.0f, seconds, photos_);
    film.drawnAt = seconds;
  }
  // Shown as it was last drawn until the next frame of the film is due; the picture's
  // rows run from the bottom.
  return {reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(film.texture)), ImVec2(min.x / sx, min.y / sy),
          ImVec2(max.x / sx, max.y / sy), ImVec2(0, 1), ImVec2(1, 0)};
}

void FilmFrames::Draw(Film& film, const ImDrawData& frame) {
  const int width = static_cast<int>(film.max.x - film.min.x), height = static_cast<int>(film.max.y - film.min.y);
  if (width <= 0 || height <= 0) return;
  const float sx = frame.FramebufferScale.x > 0 ? frame.FramebufferScale.x : 1.0f;
  const float sy = frame.FramebufferScale.y > 0 ? frame.FramebufferScale.y : 1.0f;
  // The shapes keep their window coordinates; passing the film's corner as the origin brings them
  // to the corner of its picture.
  DrawIntoFramebuffer(film.shapes, film.framebuffer, ImVec2(film.min.x / sx, film.min.y / sy),
                      ImVec2(static_cast<float>(width) / sx, static_cast<float>(height) / sy), frame.FramebufferScale);
}

void FilmFrames::Refresh(const ImDrawData& frame) {
  for (auto it = films_.begin(); it != films_.end();) {
    Film& film = it->second;
    if (!film.shown) {
      Free(film);
      it = films_.erase(it);
      continue;
    }
    if (film.due) Draw(film, frame);
    film.due = film.shown = false;
    ++it;
  }
}

}  // namespace tr
