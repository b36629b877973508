#include "platform/ui/imgui_layer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/missing_reference.h"
#include "platform/ui/interface_focus.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pictures.h"

namespace tr {

namespace {

namespace fs = std::filesystem;

// Latin letters of every language the game speaks.
constexpr const char* kLatinFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLatinBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A font with the CJK of the loading read-out: the usual places first, then any font
// folder of the system or the user, looked through for a fallback font by name.
fs::path FindCjkFont() {
  static constexpr std::array kKnown = {
      "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
      "/usr/share/fonts/truetype/droid/DroidSansFallback.ttf",
  };
  std::error_code error;
  for (const char* known : kKnown)
    if (fs::is_regular_file(known, error)) return known;
  std::vector<fs::path> folders;
  if (const char* home = std::getenv("HOME"); home && *home) folders.push_back(fs::path(home) / ".local/share/fonts");
  folders.push_back("/usr/local/share/fonts");
  folders.push_back("/usr/share/fonts");
  for (const fs::path& folder : folders) {
    if (!fs::is_directory(folder, error)) continue;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (name.rfind("DroidSansFallback", 0) == 0 && it->path().extension() == ".ttf") return it->path();
    }
    error.clear();
  }
  return {};
}

}  // namespace

ImGuiLayer::ImGuiLayer(Engine& engine, SDL_Window* window, void* glContext, std::filesystem::path photoFolder)
    : engine_(engine), photos_(std::move(photoFolder), engine.log()) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout is the scene's, nothing to remember between runs
  io.LogFilename = nullptr;
  // Keys and pads reach the buttons through the game's own focus (InterfaceFocus), which
  // knows what is on top; ImGui's navigation would walk under popups.
  io.ConfigFlags &= ~(ImGuiConfigFlags_NavEnableGamepad | ImGuiConfigFlags_NavEnableKeyboard);
  ImGui::StyleColorsDark();
  LoadFont();
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  engine_.SetImmediateGuiHost(this);
  engine_.SetService<ImmediateGui>(this);
  // Without its programs the still layer could not be put on screen: all is drawn live.
  if (std::optional<std::string> error = copy_.Prepare())
    engine_.log().Line("interface: every element drawn each frame, the still layer's programs did not build: " + *error);
  else
    scene_.UseLayers(true);
  films_.UsePhotos(&photos_);
  scene_.UseFilms(&films_);
}

ImGuiLayer::~ImGuiLayer() {
  engine_.SetImmediateGuiHost(nullptr);
  if (engine_.FindService<ImmediateGui>() == this) engine_.SetService<ImmediateGui>(nullptr);
  copy_.Release();
  films_.Release();
  photos_.Release();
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
  const char* latinFile = fs::exists(kLatinBoldFontFile, error) ? kLatinBoldFontFile : kLatinFontFile;
  if (fs::exists(latinFile, error)) fonts_.regular = io.Fonts->AddFontFromFileTTF(latinFile, fontPixels_, nullptr, latin.Data);
  if (!fonts_.regular) {
    engine_.log().Line(std::string("interface: font ") + kLatinFontFile +
                       " not readable (package fonts-dejavu-core); using ImGui's own font");
    ImFontConfig config;
    config.SizePixels = fontPixels_;
    fonts_.regular = io.Fonts->AddFontDefault(&config);
  }
  // The fallback font has the CJK but no Latin letters: its glyphs go into the same font.
  if (const fs::path cjkFile = FindCjkFont(); !cjkFile.empty()) {
    ImFontConfig merge;
    merge.MergeMode = true;
    io.Fonts->AddFontFromFileTTF(cjkFile.c_str(), fontPixels_, &merge, cjk.Data);
  } else {
    engine_.log().Line(
        "interface: no CJK font found (package fonts-droid-fallback); the loading read-out's characters show as boxes");
  }
  // Big read-outs (the clock, titles) get their own sharp atlas of the basic Latin set.
  if (fs::exists(latinFile, error)) {
    static constexpr ImWchar kBasicLatin[] = {0x0020, 0x00FF, 0};
    fonts_.large = io.Fonts->AddFontFromFileTTF(latinFile, largeFontPixels_, nullptr, kBasicLatin);
  }
  fonts_.largeFromPixels = fontPixels_ * 1.4f;
  io.Fonts->Build();  // now, while the ranges are alive
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      // Fingers go straight to the scene's buttons, one held button each.
      const ImVec2 display = ImGui::GetIO().DisplaySize;
      const std::int64_t finger = static_cast<std::int64_t>(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN)
        scene_.FingerDown(finger, ImVec2(event.tfinger.x * display.x, event.tfinger.y * display.y));
      else
        scene_.FingerUp(finger);
      return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The mouse SDL makes up from a touch would press the same button a second time.
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      break;
    default: break;
  }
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
  // The interface's animations (films, blinking) keep the game's frame clock, so a run on
  // a fixed frame time shows the same frames every time.
  if (const float dt = engine_.time().unscaledDeltaTime(); dt > 0) ImGui::GetIO().DeltaTime = dt;
  ImGui::NewFrame();
  matrix_ = GuiMatrix{};
  inPass_ = true;
  BeginInterfaceWindow();
  ImGui::PushFont(fonts_.regular);
  scene_.Draw(engine_, fonts_, TakeCoverRequest());
  if (InterfaceLayers* layers = scene_.layers(); layers) copy_.Lay(*layers, *ImGui::GetBackgroundDrawList());
}

void ImGuiLayer::EndPass() {
  if (!inPass_) return;
  pointerOverItem_ = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
  ImGui::PopFont();
  ImGui::End();
  ImGui::Render();
  inPass_ = false;
  rendered_ = true;
}

void ImGuiLayer::RenderDrawData() {
  if (!rendered_) return;
  films_.Refresh(*ImGui::GetDrawData());
  if (const InterfaceLayers* layers = scene_.layers()) copy_.Refresh(*layers, *ImGui::GetDrawData());
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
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

GuiRect ImGuiLayer::Placed(const GuiRect& pixels) const {
  const GuiRect rect = ToPoints(pixels);
  const Vector2 at = MapToPoints({pixels.x, pixels.y});
  return {at.x, at.y, std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)};
}

bool ImGuiLayer::Button(const GuiRect& pixels, std::string_view label) {
  if (!inPass_) return false;
  const GuiRect placed = Placed(pixels);
  ImGui::SetCursorScreenPos(ImVec2(placed.x, placed.y));
  ImGui::PushID(label.data(), label.data() + label.size());
  const bool clicked = ImGui::InvisibleButton("pass", ImVec2(placed.width, placed.height));
  const bool held = ImGui::IsItemActive(), hovered = ImGui::IsItemHovered();
  // On a screen that covers the game its button is what Return or Escape presses.
  const InterfaceFocus* focus = engine_.FindService<InterfaceFocus>();
  const bool focused = focus && focus->coveredLastFrame();
  ImGui::PopID();
  ImDrawList& list = *ImGui::GetWindowDrawList();
  const float scale = UiScale(ImGui::GetIO().DisplaySize.y);
  DrawRaisedButton(list, placed, {0.2f, 0.24f, 0.32f, 0.9f}, held, hovered, focused, true, scale * 0.6f);
  DrawBoxedText(list, fonts_, std::min(fontPixels_ * scale * 0.8f, placed.height * 0.6f), placed, label,
                TextAlign::Center, Color::White());
  return clicked;
}

void ImGuiLayer::Label(const GuiRect& pixels, std::string_view text) {
  if (!inPass_) return;
  const GuiRect placed = Placed(pixels);
  const float scale = UiScale(ImGui::GetIO().DisplaySize.y);
  DrawBoxedText(*ImGui::GetWindowDrawList(), fonts_, std::min(fontPixels_ * scale, placed.height), placed, text,
                TextAlign::Left, Color::White());
}

void ImGuiLayer::StyledLabel(const GuiRect& pixels, std::string_view text, const GuiTextStyle& style) {
  if (!inPass_) return;
  GuiRect placed = Placed(pixels);
  const float sy = std::max(ImGui::GetIO().DisplayFramebufferScale.y, 1e-3f);
  const float size = style.fontSize > 0 ? style.fontSize / sy : std::min(fontPixels_, placed.height);
  const TextAlign align = style.align == GuiTextStyle::Align::MiddleCenter ? TextAlign::Center : TextAlign::Left;
  // Upper-left text sits at the top of its box rather than in the middle of it.
  if (style.align == GuiTextStyle::Align::UpperLeft) placed.height = std::min(placed.height, size * 1.2f);
  DrawBoxedText(*ImGui::GetWindowDrawList(), fonts_, size, placed, text, align, style.color);
}

void ImGuiLayer::Box(const GuiRect& pixels, Color color, float rounding) {
  if (!inPass_) return;
  const GuiRect placed = Placed(pixels);
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(placed.x, placed.y),
                                            ImVec2(placed.x + placed.width, placed.y + placed.height), ToColor(color),
                                            rounding / std::max(ImGui::GetIO().DisplayFramebufferScale.y, 1e-3f));
}

void ImGuiLayer::DrawPicture(const GuiRect& rect, const PictureRef& picture) {
  if (!inPass_) return;
  if (!picture) throw MissingReference("immediate-mode picture without a picture");
  // The picture's unit square through the drawing matrix: turned pictures stay exact.
  const Vector2 a = MapToPoints({rect.x, rect.y});
  const Vector2 b = MapToPoints({rect.x + rect.width, rect.y});
  const Vector2 d = MapToPoints({rect.x, rect.y + rect.height});
  const PictureFrame frame{ToIm(a), ImVec2(b.x - a.x, b.y - a.y), ImVec2(d.x - a.x, d.y - a.y)};
  ImDrawList& list = *ImGui::GetWindowDrawList();
  // Films stay in their (upright) box; icons are drawn whole, turned or not.
  const bool film = !PictureKeepsSquare(picture.name);
  if (film) list.PushClipRect(ImVec2(a.x, a.y), ImVec2(b.x, d.y), true);
  DrawNamedPicture(list, picture.name, frame, Color::White(), 1.0f, ImGui::GetTime(), &photos_);
  if (film) list.PopClipRect();
}

Vector2 ImGuiLayer::PictureSize(const PictureRef& picture) const {
  if (!picture) throw MissingReference("size of an empty picture");
  return RecordingGui::kDefaultPictureSize;
}

}  // namespace tr
