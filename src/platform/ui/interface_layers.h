#pragma once
// Sorts the interface's elements, as they are drawn, into two layers: the ones that look
// as they did last frame (the still layer, drawn once into a picture and copied while it
// stays the same) and the ones that change (drawn every frame, over the copy). A still
// element that overlaps a changing one drawn before it stays with the changing ones, so
// the copy under them never covers what was meant to lie on top. Drawing with the
// processor, the copy costs a fraction of the shapes, fringes and blends it stands for.

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tr {

class InterfaceLayers {
 public:
  // The copy is laid in squares of this many points: small, so that little of the copy falls
  // where the still layer has not drawn (each copied pixel costs a read and a blend).
  static constexpr float kTile = 8.0f;
  // Frames an element must look the same before it joins the still layer again: a read-out
  // that changes every second (the ride's clock) stays with the changing ones instead of
  // making the still layer be drawn and read back twice a second.
  static constexpr int kSteadyFrames = 90;
  // One that has looked the same since it came joins sooner: a screen that opens is
  // nearly all steady, and drawing all of it live for half a second costs a software
  // renderer a sixth more a frame.
  static constexpr int kFirstSteadyFrames = 6;

  // A new frame drawn over `window`, whose clip and flags the elements take.
  void Begin(const ImDrawList& window);
  // The list to draw the next element into.
  ImDrawList& StartElement();
  // The element drawn since StartElement, known by `key` from frame to frame: kept in the
  // still layer or appended to `live`; always to `live` when it is `changing` (a picture
  // that changes under the same corners).
  void EndElement(const void* key, ImDrawList& live, bool changing = false);
  // The element being drawn covers the box from `min` to `max` (window points) with
  // opaque colour: what the still layer drew under it is not copied there.
  void CoverOpaque(ImVec2 min, ImVec2 max) { cover_ = {min, max}; }

  const ImDrawList& still() const { return still_; }
  bool stillEmpty() const { return still_.VtxBuffer.Size == 0; }
  // Changes whenever the still layer would look different.
  std::uint64_t stillHash() const { return stillHash_; }
  // Changes whenever TilesFor would give other squares for the same display.
  std::uint64_t squaresHash() const;
  // The squares (kTile points, from the origin) the still layer has drawn in and no
  // opaque changing element covers whole, as flags in rows of tilesAcross(), for a
  // display of `width` by `height` points.
  const std::vector<bool>& TilesFor(float width, float height);
  int tilesAcross() const { return across_; }

 private:
  struct Box {
    ImVec2 min, max;
  };
  // Appends the element just ended (scratch_, with its commands' ranges_) to `to`.
  void Append(ImDrawList& to, const ImDrawList& from) const;

  ImDrawList scratch_{ImGui::GetDrawListSharedData()};
  ImDrawList still_{ImGui::GetDrawListSharedData()};
  ImVec4 clip_{};
  ImTextureID texture_{};
  ImDrawListFlags flags_{};
  struct Seen {
    std::uint64_t hash = 0;
    int sameFrames = 0;    // frames in a row it looked like this
    bool changed = false;  // has looked otherwise since it came
  };
  std::unordered_map<const void*, Seen> lastSeen_, seen_;
  std::vector<Box> liveBoxes_, stillBoxes_, opaqueBoxes_;
  std::optional<Box> cover_;  // of the element being drawn
  std::vector<std::pair<unsigned, unsigned>> ranges_;  // each command of scratch_: its lowest and highest corner
  std::vector<bool> tiles_;
  int across_ = 0;
  std::uint64_t stillHash_ = 0;
};

}  // namespace tr
