/*
 * Sorts the elements of an ImGui interface into a still list, whose picture can be kept, and a
 * live list drawn anew each frame. Begin opens the frame; then each element, in drawing order, is
 * drawn into a scratch list between StartElement and EndElement, which hashes its look and
 * compares it with the last frame's. Since the still list ends up beneath the live one, an element
 * may join it only if it overlaps no live element before it. The boxes and hash gathered on the
 * way feed squaresHash and TilesFor, which are read once all elements are in.
 */
#include "platform/ui/interface_layers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tr {

namespace {

constexpr std::uint64_t kHashStart = 1469598103934665603ull;

// Eight bytes a step: every element of every frame is hashed, texts of thousands of
// corners among them. Each step is one-to-one in the running value, so two inputs that
// differ in one word never meet.
std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t bytes) {
  // Words are read through memcpy, as the data need not be aligned for them. Of 20 bytes, 16 go in
  // as two words and the last 4 one at a time.
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * 0x9e3779b97f4a7c15ull;
    // Multiplying carries changes only towards the high bits; this brings them back down to the
    // low ones.
    h ^= h >> 32;
  }
  for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Boxes that merely touch do not overlap: one ending at x = 10 and one starting there are apart.
bool Overlap(ImVec2 amin, ImVec2 amax, ImVec2 bmin, ImVec2 bmax) {
  return amin.x < bmax.x && bmin.x < amax.x && amin.y < bmax.y && bmin.y < amax.y;
}

}  // namespace

void InterfaceLayers::Begin(const ImDrawList& window) {
  // The clip, texture and flags of the window's own list are taken over, so that elements drawn
  // into the other lists come out as they would in the window.
  clip_ = window._CmdHeader.ClipRect;
  texture_ = window._CmdHeader.TextureId;
  flags_ = window.Flags;
  still_._ResetForNewFrame();
  still_.Flags = flags_;
  still_.PushClipRect(ImVec2(clip_.x, clip_.y), ImVec2(clip_.z, clip_.w));
  still_.PushTextureID(texture_);
  // The records just completed become those to compare with. An element that misses a frame has no
  // record in the next, and starts its count again.
  std::swap(lastSeen_, seen_);
  seen_.clear();
  liveBoxes_.clear();
  stillBoxes_.clear();
  opaqueBoxes_.clear();
  stillHash_ = kHashStart;
}

// One element at a time: the scratch list is emptied here, so the previous element must already
// have been ended.
ImDrawList& InterfaceLayers::StartElement() {
  scratch_._ResetForNewFrame();
  scratch_.Flags = flags_;
  scratch_.PushClipRect(ImVec2(clip_.x, clip_.y), ImVec2(clip_.z, clip_.w));
  scratch_.PushTextureID(texture_);
  cover_.reset();
  return scratch_;
}

void InterfaceLayers::EndElement(const void* key, ImDrawList& live, bool changing) {
  if (scratch_.VtxBuffer.Size == 0) return;
  // What the element looks like: its corners, and how its commands clip and texture them.
  std::uint64_t h = Mix(kHashStart, scratch_.VtxBuffer.Data, sizeof(ImDrawVert) * scratch_.VtxBuffer.Size);
  h = Mix(h, scratch_.IdxBuffer.Data, sizeof(ImDrawIdx) * scratch_.IdxBuffer.Size);
  ImVec2 min(INFINITY, INFINITY), max(-INFINITY, -INFINITY);
  ranges_.clear();
  for (const ImDrawCmd& c : scratch_.CmdBuffer) {
    // Skipped commands still get an entry, because Append looks ranges up by command number.
    if (c.ElemCount == 0 || c.UserCallback) {
      ranges_.push_back({0, 0});
      continue;
    }
    h = Mix(h, &c.ClipRect, sizeof c.ClipRect);
    h = Mix(h, &c.TextureId, sizeof c.TextureId);
    h = Mix(h, &c.ElemCount, sizeof c.ElemCount);
    // The corners it uses, one after another in the list, and where it can draw: those
    // corners inside its clip.
    const ImDrawIdx* idx = scratch_.IdxBuffer.Data + c.IdxOffset;
    // Indices 4, 5, 6, 4, 6, 7 give the range 4 to 7, both ends included.
    unsigned low = ~0u, high = 0;
    for (unsigned i = 0; i < c.ElemCount; ++i) {
      low = std::min<unsigned>(low, idx[i]);
      high = std::max<unsigned>(high, idx[i]);
    }
    ranges_.push_back({low, high});
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const ImDrawVert* v = scratch_.VtxBuffer.Data + c.VtxOffset;
    for (unsigned i = low; i <= high; ++i) {
      x0 = std::min(x0, v[i].pos.x);
      y0 = std::min(y0, v[i].pos.y);
      x1 = std::max(x1, v[i].pos.x);
      y1 = std::max(y1, v[i].pos.y);
    }
    // Corners from 0 to 200 under a clip of 50 to 120 widen the element's box only by 50 to 120.
    min = ImVec2(std::min(min.x, std::max(x0, c.ClipRect.x)), std::min(min.y, std::max(y0, c.ClipRect.y)));
    max = ImVec2(std::max(max.x, std::min(x1, c.ClipRect.z)), std::max(max.y, std::min(y1, c.ClipRect.w)));
  }
  // A look seen for the third frame running has a count of 2. `changed` sticks for as long as the
  // element is seen every frame, so one that has changed once is held to kSteadyFrames from then
  // on, and one that has not to kFirstSteadyFrames.
  const auto last = lastSeen_.find(key);
  const int same = last != lastSeen_.end() && last->second.hash == h ? last->second.sameFrames + 1 : 0;
  const bool changed = last != lastSeen_.end() && (last->second.changed || last->second.hash != h);
  seen_[key] = {h, same, changed};
  // Fringes reach half a pixel past the corners' box.
  min = ImVec2(std::floor(min.x) - 1, std::floor(min.y) - 1);
  max = ImVec2(std::ceil(max.x) + 1, std::ceil(max.y) + 1);
  bool still = same >= (changed ? kSteadyFrames : kFirstSteadyFrames) && !changing;
  // An element over a live one must be live too, or it would sink beneath it. Its own box then
  // joins liveBoxes_ and can keep later elements live in turn.
  if (still)
    still = std::none_of(liveBoxes_.begin(), liveBoxes_.end(),
                         [&](const Box& b) { return Overlap(min, max, b.min, b.max); });
  if (still) {
    Append(still_, scratch_);
    stillBoxes_.push_back({min, max});
    // The hashes are chained, so a change in the order of the still elements counts as a change of
    // the layer.
    stillHash_ = Mix(stillHash_, &h, sizeof h);
  } else {
    Append(live, scratch_);
    liveBoxes_.push_back({min, max});
    // A still element drawn later over it would have stayed live: the cover is on top of
    // every still element it overlaps.
    if (cover_) opaqueBoxes_.push_back(*cover_);
  }
}

// Copies the scratch list's commands to the end of another list. It relies on ranges_ as
// EndElement has just filled it for that same list.
void InterfaceLayers::Append(ImDrawList& to, const ImDrawList& from) const {
  for (int k = 0; k < from.CmdBuffer.Size; ++k) {
    const ImDrawCmd& c = from.CmdBuffer[k];
    if (c.ElemCount == 0 || c.UserCallback) continue;
    const auto [low, high] = ranges_[static_cast<std::size_t>(k)];
    const int vertices = static_cast<int>(high - low + 1);
    // Clip and texture are set before space is reserved, so that the new corners belong to a
    // command that has them.
    to.PushClipRect(ImVec2(c.ClipRect.x, c.ClipRect.y), ImVec2(c.ClipRect.z, c.ClipRect.w));
    to.PushTextureID(c.TextureId);
    to.PrimReserve(static_cast<int>(c.ElemCount), vertices);
    // Read only after PrimReserve, which may begin a new vertex offset and start the numbering
    // again from 0.
    const unsigned base = to._VtxCurrentIdx;
    std::memcpy(to._VtxWritePtr, from.VtxBuffer.Data + c.VtxOffset + low, sizeof(ImDrawVert) * vertices);
    const ImDrawIdx* idx = from.IdxBuffer.Data + c.IdxOffset;
    // With a base of 100 and a low of 4, index 6 becomes 102.
    for (unsigned i = 0; i < c.ElemCount; ++i) to._IdxWritePtr[i] = static_cast<ImDrawIdx>(base + idx[i] - low);
    to._VtxWritePtr += vertices;
    to._IdxWritePtr += c.ElemCount;
    to._VtxCurrentIdx += static_cast<unsigned>(vertices);
    to.PopTextureID();
    to.PopClipRect();
  }
}

// Moves with the opaque covers of live elements too, so the squares can be planned again while the
// still picture stays as it is.
std::uint64_t InterfaceLayers::squaresHash() const {
  // The still elements' boxes follow from how they look, which stillHash_ holds.
  return Mix(stillHash_, opaqueBoxes_.data(), sizeof(Box) * opaqueBoxes_.size());
}

// The grid is stored row by row and is at least one square each way. The returned reference is to
// a member that the next call overwrites.
const std::vector<bool>& InterfaceLayers::TilesFor(float width, float height) {
  across_ = std::max(1, static_cast<int>(std::ceil(width / kTile)));
  const int down = std::max(1, static_cast<int>(std::ceil(height / kTile)));
  tiles_.assign(static_cast<std::size_t>(across_ * down), false);
  for (const Box& b : stillBoxes_) {
    // The 1 taken from the far side keeps a box that ends on a tile's edge out of the next tile.
    // Were a tile 32 wide, a box from 40 to 64 would mark column 1 alone, and one to 65 columns 1
    // and 2.
    const int x0 = std::clamp(static_cast<int>(b.min.x / kTile), 0, across_ - 1);
    const int x1 = std::clamp(static_cast<int>((b.max.x - 1) / kTile), 0, across_ - 1);
    const int y0 = std::clamp(static_cast<int>(b.min.y / kTile), 0, down - 1);
    const int y1 = std::clamp(static_cast<int>((b.max.y - 1) / kTile), 0, down - 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) tiles_[static_cast<std::size_t>(y * across_ + x)] = true;
  }
  // Runs after the marking, so a cover wins over the still elements beneath it. With tiles of 32,
  // a cover from 40 to 130 would clear columns 2 and 3; the partly covered ones keep their marks,
  // as something may show beside the cover.
  for (const Box& b : opaqueBoxes_) {
    // Only the squares wholly inside.
    const int x0 = std::max(0, static_cast<int>(std::ceil(b.min.x / kTile)));
    const int x1 = std::min(across_, static_cast<int>(std::floor(b.max.x / kTile)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(b.min.y / kTile)));
    const int y1 = std::min(down, static_cast<int>(std::floor(b.max.y / kTile)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) tiles_[static_cast<std::size_t>(y * across_ + x)] = false;
  }
  return tiles_;
}

}  // namespace tr
