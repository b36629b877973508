// The interface's still and changing layers under a bare ImGui context: an element joins
// the still layer only after looking the same for a while, leaves it the frame it
// changes, never moves under something drawn before it that changes, and the squares
// to copy cover what the still layer drew and no opaque changing picture hides.

#include "platform/ui/interface_layers.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>
#include <vector>

namespace tr {
namespace {

class LayerFrames {
 public:
  LayerFrames() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    layers_.emplace();
  }
  ~LayerFrames() {
    layers_.reset();
    ImGui::DestroyContext();
  }
  LayerFrames(const LayerFrames&) = delete;
  LayerFrames& operator=(const LayerFrames&) = delete;

  struct Rect {
    int key;
    ImVec2 min, max;
    ImU32 color;
    bool opaquePicture = false;  // a picture that changes under the same corners, covering its box
  };
  // One frame of filled rectangles, each an element; returns the changing layer's corners.
  int Frame(const std::vector<Rect>& rects) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
    ImDrawList& window = *ImGui::GetWindowDrawList();
    layers().Begin(window);
    const int before = window.VtxBuffer.Size;
    for (const Rect& r : rects) {
      layers().StartElement().AddRectFilled(r.min, r.max, r.color, 6.0f);
      if (r.opaquePicture) layers().CoverOpaque(r.min, r.max);
      layers().EndElement(&keys_[static_cast<std::size_t>(r.key)], window, r.opaquePicture);
    }
    const int live = window.VtxBuffer.Size - before;
    ImGui::End();
    ImGui::Render();
    return live;
  }
  InterfaceLayers& layers() { return *layers_; }

 private:
  std::optional<InterfaceLayers> layers_;
  int keys_[8] = {};
};

constexpr ImU32 kGrey = IM_COL32(60, 60, 80, 200), kRed = IM_COL32(200, 30, 30, 255);

TEST(InterfaceLayers, AnElementJoinsTheStillLayerOnlyAfterLookingTheSameAndLeavesItWhenItChanges) {
  LayerFrames f;
  const std::vector<LayerFrames::Rect> grey{{0, {10, 10}, {200, 80}, kGrey}}, red{{0, {10, 10}, {200, 80}, kRed}};
  // Frames it is drawn live before it joins: few while it has looked the same since it
  // came, many once it has changed.
  const auto joinsAfter = [&](const std::vector<LayerFrames::Rect>& look, int frames) {
    const int drawn = f.Frame(look);
    EXPECT_GT(drawn, 0);
    EXPECT_TRUE(f.layers().stillEmpty()) << "changed, it is drawn with the changing ones at once";
    for (int i = 0; i < frames - 1; ++i) {
      EXPECT_EQ(f.Frame(look), drawn) << "frame " << i;
      EXPECT_TRUE(f.layers().stillEmpty());
    }
    EXPECT_EQ(f.Frame(look), 0);
    EXPECT_FALSE(f.layers().stillEmpty());
    const auto hash = f.layers().stillHash();
    EXPECT_EQ(f.Frame(look), 0);
    EXPECT_EQ(f.layers().stillHash(), hash) << "the same still layer need not be drawn again";
  };
  joinsAfter(grey, InterfaceLayers::kFirstSteadyFrames);
  joinsAfter(red, InterfaceLayers::kSteadyFrames);
  joinsAfter(grey, InterfaceLayers::kSteadyFrames);
}

TEST(InterfaceLayers, AStillElementOverAChangingOneDrawnBeforeItStaysOnTop) {
  LayerFrames f;
  // A read-out that changes every frame under a steady frame, and a steady panel apart.
  const auto frame = [&](int i) {
    return f.Frame({{0, {10, 10}, {100.0f + static_cast<float>(i % 2), 60}, kRed},
                    {1, {50, 20}, {150, 70}, kGrey},
                    {2, {600, 400}, {700, 500}, kGrey}});
  };
  int live = 0;
  for (int i = 0; i <= InterfaceLayers::kSteadyFrames + 2; ++i) live = frame(i);
  EXPECT_FALSE(f.layers().stillEmpty());
  // The still layer holds only the panel apart: its squares, none of the read-out's.
  const std::vector<bool>& tiles = f.layers().TilesFor(1280, 720);
  const int across = f.layers().tilesAcross();
  const auto tile = [&](float x, float y) {
    return tiles[static_cast<std::size_t>(static_cast<int>(y / InterfaceLayers::kTile) * across +
                                          static_cast<int>(x / InterfaceLayers::kTile))];
  };
  EXPECT_TRUE(tile(650, 450));
  EXPECT_FALSE(tile(20, 20));
  EXPECT_FALSE(tile(1000, 100));
  // Read-out and the frame over it are both drawn live, in their order.
  const int readoutAlone = f.Frame({{0, {10, 10}, {101, 60}, kRed}});
  EXPECT_GT(live, readoutAlone);
}

TEST(InterfaceLayers, APictureThatChangesStaysLiveAndHidesTheStillLayerOnlyWhereItCoversWhole) {
  LayerFrames f;
  // A steady panel with a film on it, drawn the same every frame but showing a new picture.
  const std::vector<LayerFrames::Rect> panel{{0, {100, 100}, {500, 400}, kGrey},
                                             {1, {150.5f, 150.5f}, {350.5f, 300.5f}, kRed, true}};
  int live = 0;
  for (int i = 0; i <= InterfaceLayers::kSteadyFrames + 2; ++i) live = f.Frame(panel);
  EXPECT_GT(live, 0) << "the film is drawn every frame";
  EXPECT_FALSE(f.layers().stillEmpty()) << "the panel under it is still";
  const std::vector<bool>& tiles = f.layers().TilesFor(1280, 720);
  const int across = f.layers().tilesAcross();
  const auto tile = [&](float x, float y) {
    return tiles[static_cast<std::size_t>(static_cast<int>(y / InterfaceLayers::kTile) * across +
                                          static_cast<int>(x / InterfaceLayers::kTile))];
  };
  EXPECT_TRUE(tile(120, 120)) << "the panel around the film";
  EXPECT_TRUE(tile(450, 350));
  EXPECT_FALSE(tile(250, 220)) << "under the film nothing of the panel shows";
  // The squares its edges cut through keep the panel: the film's border pixels are only partly its own.
  EXPECT_TRUE(tile(150.5f, 220)) << "left edge";
  EXPECT_TRUE(tile(350.5f, 220)) << "right edge";
  EXPECT_TRUE(tile(250, 300.5f)) << "bottom edge";
}

TEST(InterfaceLayers, TheSquaresToCopyAreKnownToChangeWhenAFilmOverTheStillLayerMoves) {
  LayerFrames f;
  // The window lays the copy's quads again only when this says the squares changed.
  const auto frame = [&](float filmX) {
    f.Frame({{0, {100, 100}, {500, 400}, kGrey}, {1, {filmX, 150}, {filmX + 200, 300}, kRed, true}});
  };
  for (int i = 0; i <= InterfaceLayers::kSteadyFrames + 2; ++i) frame(150);
  ASSERT_FALSE(f.layers().stillEmpty());
  const auto still = f.layers().stillHash(), squares = f.layers().squaresHash();
  frame(150);
  EXPECT_EQ(f.layers().squaresHash(), squares) << "nothing moved";
  frame(230);
  EXPECT_EQ(f.layers().stillHash(), still) << "the panel stays as it was";
  EXPECT_NE(f.layers().squaresHash(), squares) << "but other squares of it show around the film";
}

}  // namespace
}  // namespace tr
