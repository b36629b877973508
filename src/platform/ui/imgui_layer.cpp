#include "platform/ui/imgui_layer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/missing_reference.h"
#include "platform/ui/scene_interface.h"

namespace tr {

namespace {

// Latin letters of every language the game speaks, and the CJK of the loading read-out.
constexpr const char* kLatinFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFontFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

}  // namespace

ImGuiLayer::ImGuiLayer(Engine& engine, SDL_Window* window, void* glContext) : engine_(engine) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout is the scene's, nothing to remember between runs
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  LoadFont();
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  engine_.SetImmediateGuiHost(this);
  engine_.SetService<ImmediateGui>(this);
}

ImGuiLayer::~ImGuiLayer() {
  engine_.SetImmediateGuiHost(nullptr);
  if (engine_.FindService<ImmediateGui>() == this) engine_.SetService<ImmediateGui>(nullptr);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::LoadFont() {
  ImGuiIO& io = ImGui::GetIO();
  // Only the glyphs the game shows: a full CJK atlas would cost seconds and many megabytes.
  static constexpr ImWchar kLatinExtended[] = {0x0100, 0x017F, 0x2000, 0x206F, 0x2190, 0x21FF, 0};
  ImFontGlyphRangesBuilder latinBuilder;
  latinBuilder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  latinBuilder.AddRanges(kLatinExtended);
  ImVector<ImWchar> latin;
  latinBuilder.BuildRanges(&latin);
  ImFontGlyphRangesBuilder cjkBuilder;
  cjkBuilder.AddText("加载");
  ImVector<ImWchar> cjk;
  cjkBuilder.BuildRanges(&cjk);

  std::error_code error;
  if (std::filesystem::exists(kLatinFontFile, error)) {
    font_ = io.Fonts->AddFontFromFileTTF(kLatinFontFile, fontPixels_, nullptr, latin.Data);
  }
  if (!font_) {
    engine_.log().Line(std::string("interface: font ") + kLatinFontFile +
                       " not readable (package fonts-dejavu-core); using ImGui's own font");
    ImFontConfig config;
    config.SizePixels = fontPixels_;
    font_ = io.Fonts->AddFontDefault(&config);
  }
  // The fallback font has the CJK but no Latin letters: its glyphs go into the same font.
  if (std::filesystem::exists(kCjkFontFile, error)) {
    ImFontConfig merge;
    merge.MergeMode = true;
    io.Fonts->AddFontFromFileTTF(kCjkFontFile, fontPixels_, &merge, cjk.Data);
  } else {
    engine_.log().Line(std::string("interface: font ") + kCjkFontFile +
                       " not found (package fonts-droid-fallback); CJK characters will show as boxes");
  }
  io.Fonts->Build();  // now, while the ranges are alive
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      // Only an element under the pointer (or one held) takes the mouse; the rest of the
      // full-window layer is see-through for the game.
      return pointerOverItem_;
    default: return false;
  }
}

void ImGuiLayer::BeginPass() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  matrix_ = GuiMatrix{};
  inPass_ = true;
  BeginInterfaceWindow();
  DrawSceneInterface(engine_, font_);
}

void ImGuiLayer::EndPass() {
  if (!inPass_) return;
  pointerOverItem_ = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
  ImGui::End();
  ImGui::Render();
  inPass_ = false;
  rendered_ = true;
}

void ImGuiLayer::RenderDrawData() {
  if (rendered_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

GuiRect ImGuiLayer::ToPoints(const GuiRect& pixels) const {
  // The passes draw in drawable pixels (the Screen); ImGui lays out in window points.
  const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
  const float sx = scale.x > 0 ? scale.x : 1.0f, sy = scale.y > 0 ? scale.y : 1.0f;
  return {pixels.x / sx, pixels.y / sy, pixels.width / sx, pixels.height / sy};
}

Vector2 ImGuiLayer::MapToPoints(Vector2 pixels) const {
  const Vector2 mapped = matrix_.Apply(pixels);
  const GuiRect p = ToPoints({mapped.x, mapped.y, 0, 0});
  return {p.x, p.y};
}

bool ImGuiLayer::Button(const GuiRect& pixels, std::string_view label) {
  if (!inPass_) return false;
  const GuiRect rect = ToPoints(pixels);
  const Vector2 at = MapToPoints({pixels.x, pixels.y});
  const GuiRect placed{at.x, at.y, rect.width, rect.height};
  ImGui::SetCursorScreenPos(ToIm(at));
  ImGui::PushID(label.data(), label.data() + label.size());
  const bool clicked = ImGui::InvisibleButton("pass", ImVec2(std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)));
  const bool held = ImGui::IsItemActive(), hovered = ImGui::IsItemHovered();
  ImGui::PopID();
  ImDrawList& list = *ImGui::GetWindowDrawList();
  const ImVec2 max(at.x + rect.width, at.y + rect.height);
  list.AddRectFilled(ToIm(at), max, ToColor(0.16f, 0.29f, 0.48f, held ? 0.95f : hovered ? 0.9f : 0.75f), 4.0f);
  CenteredText(list, font_, std::min(fontPixels_, rect.height * 0.8f), placed, label, false);
  return clicked;
}

void ImGuiLayer::Label(const GuiRect& pixels, std::string_view text) {
  if (!inPass_) return;
  const GuiRect rect = ToPoints(pixels);
  const Vector2 at = MapToPoints({pixels.x, pixels.y});
  const GuiRect placed{at.x, at.y, std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)};
  CenteredText(*ImGui::GetWindowDrawList(), font_, std::min(fontPixels_, placed.height), placed, text, true);
}

void ImGuiLayer::DrawPicture(const GuiRect& rect, const PictureRef& picture) {
  if (!inPass_) return;
  if (!picture) throw MissingReference("immediate-mode picture without a picture");
  // No picture files yet: a tinted quad under the drawing matrix shows where and how turned.
  const ImVec2 a = ToIm(MapToPoints({rect.x, rect.y}));
  const ImVec2 b = ToIm(MapToPoints({rect.x + rect.width, rect.y}));
  const ImVec2 c = ToIm(MapToPoints({rect.x + rect.width, rect.y + rect.height}));
  const ImVec2 d = ToIm(MapToPoints({rect.x, rect.y + rect.height}));
  const ImVec2 top = ToIm(MapToPoints({rect.x + rect.width * 0.5f, rect.y}));
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.AddQuadFilled(a, b, c, d, ToColor(1, 1, 1, 0.25f));
  list.AddTriangleFilled(top, c, d, ToColor(1.0f, 0.85f, 0.2f, 0.9f));  // its top edge, for direction
  list.AddQuad(a, b, c, d, ToColor(1, 1, 1, 0.7f), 1.5f);
}

Vector2 ImGuiLayer::PictureSize(const PictureRef& picture) const {
  if (!picture) throw MissingReference("size of an empty picture");
  return RecordingGui::kDefaultPictureSize;
}

}  // namespace tr
