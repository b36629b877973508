// The courses' films in the menu, the adverts and the cabinet's attract screen are made
// of pictures the game took of each course (content/previews, by make_previews.py): each
// film asks for its own course's two, and draws shapes only when they are not there. The
// pictures on disk are the game's to read and were taken of the scene files as they are.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/png_reader.h"
#include "platform/ui/ui_pictures.h"

namespace tr {
namespace {

const std::filesystem::path kPreviews = std::filesystem::path(TRAILRIDER_CONTENT_DIR) / "previews";

struct Film {
  const char* name;
  const char* course;
};
constexpr Film kFilms[] = {{"film-meadow", "course1"},
                           {"film-valley", "course2"},
                           {"film-mountain", "course3"},
                           {"film-village", "course4"},
                           {"film-city", "course5"}};

class Shelf final : public PhotoShelf {
 public:
  explicit Shelf(bool stocked) : stocked_(stocked) {}
  std::optional<Photo> Find(std::string_view name) override {
    asked.insert(std::string(name));
    if (!stocked_) return std::nullopt;
    return Photo{kTexture, 480, 270};
  }
  static inline const ImTextureID kTexture = reinterpret_cast<ImTextureID>(std::intptr_t{77});
  std::set<std::string> asked;

 private:
  bool stocked_;
};

class ImGuiContextForTest {
 public:
  ImGuiContextForTest() {
    ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = ImVec2(1280, 720);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~ImGuiContextForTest() { ImGui::DestroyContext(); }
  ImGuiContextForTest(const ImGuiContextForTest&) = delete;
  ImGuiContextForTest& operator=(const ImGuiContextForTest&) = delete;
};

struct Drawn {
  int vertices = 0;
  int pictureVertices = 0;  // of the commands drawing the shelf's picture
};

Drawn DrawFilm(const char* name, double seconds, PhotoShelf* shelf) {
  ImDrawList list(ImGui::GetDrawListSharedData());
  list._ResetForNewFrame();
  list.PushClipRectFullScreen();
  list.PushTextureID(ImGui::GetIO().Fonts->TexID);
  DrawNamedPicture(list, name, PictureFrame::Of({100, 100, 280, 160}), Color::White(), 1.0f, seconds, shelf);
  Drawn d;
  d.vertices = list.VtxBuffer.Size;
  for (const ImDrawCmd& cmd : list.CmdBuffer)
    if (cmd.GetTexID() == Shelf::kTexture) d.pictureVertices += static_cast<int>(cmd.ElemCount);
  return d;
}

// Whether the interface draws the film straight in from its pictures.
bool DrawnFromPictures(const char* name, PhotoShelf* shelf) {
  ImDrawList list(ImGui::GetDrawListSharedData());
  list._ResetForNewFrame();
  return DrawPhotoFilm(list, name, PictureFrame::Of({100, 100, 280, 160}), Color::White(), 3.0, shelf);
}

TEST(CourseFilms, EachFilmIsMadeOfItsOwnCoursesPicturesWhenTheShelfHasThem) {
  ImGuiContextForTest context;
  for (const Film& film : kFilms) {
    SCOPED_TRACE(film.name);
    const std::set<std::string> own = {std::string(film.course) + "_ride", std::string(film.course) + "_landmark"};
    Shelf stocked(true);
    // Half way through a shot one picture fills the box; as the next comes in, two do.
    const Drawn steady = DrawFilm(film.name, 3.0, &stocked), fading = DrawFilm(film.name, 7.5, &stocked);
    EXPECT_EQ(stocked.asked, own);
    EXPECT_EQ(steady.pictureVertices, 6);
    EXPECT_EQ(steady.vertices, 4) << "nothing but the picture is drawn";
    EXPECT_EQ(fading.pictureVertices, 12);
    Shelf empty(false);
    const Drawn shapes = DrawFilm(film.name, 3.0, &empty);
    EXPECT_EQ(empty.asked.size(), 2u);
    EXPECT_EQ(shapes.pictureVertices, 0);
    EXPECT_GT(shapes.vertices, 200) << "without its pictures the film is drawn from shapes";
    const Drawn unshelved = DrawFilm(film.name, 3.0, nullptr);
    EXPECT_EQ(unshelved.vertices, shapes.vertices);
    // The interface draws a film of pictures straight in, any other through a picture of its own.
    EXPECT_TRUE(DrawnFromPictures(film.name, &stocked));
    EXPECT_FALSE(DrawnFromPictures(film.name, &empty));
    EXPECT_FALSE(DrawnFromPictures(film.name, nullptr));
  }
  Shelf stocked(true);
  EXPECT_FALSE(DrawnFromPictures("coin", &stocked));
  EXPECT_TRUE(stocked.asked.empty()) << "an icon asks for no pictures";
}

std::uint64_t Fnv1a64(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CourseFilms, ThePicturesAreTheGamesToReadAndTakenOfTheCoursesAsTheyAre) {
  const nlohmann::json made = nlohmann::json::parse(ReadAll(kPreviews / "previews.json"));
  for (const Film& film : kFilms) {
    SCOPED_TRACE(film.course);
    const nlohmann::json& entry = made.at("courses").at(film.course);
    const std::string scene = entry.at("scene").get<std::string>();
    char fingerprint[17];
    std::snprintf(fingerprint, sizeof fingerprint, "%016llx",
                  static_cast<unsigned long long>(Fnv1a64(ReadAll(std::filesystem::path(TRAILRIDER_CONTENT_DIR) /
                                                                  "scenes" / scene))));
    EXPECT_EQ(entry.at("fnv1a64").get<std::string>(), fingerprint)
        << scene << " has changed since its pictures were taken: run content/tools/make_previews.py";
    for (const char* shot : {"_ride", "_landmark"}) {
      auto read = ReadPngFile(kPreviews / (std::string(film.course) + shot + ".png"));
      ASSERT_TRUE(std::holds_alternative<RgbImage>(read)) << std::get<std::string>(read);
      const RgbImage& image = std::get<RgbImage>(read);
      EXPECT_EQ(image.width, 480);
      EXPECT_EQ(image.height, 270);
      // A picture of a place, not of a blank or half-drawn window.
      double sum = 0, squares = 0;
      for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        sum += image.pixels[i];
        squares += static_cast<double>(image.pixels[i]) * image.pixels[i];
      }
      const double n = static_cast<double>(image.pixels.size()), mean = sum / n;
      EXPECT_GT(std::sqrt(squares / n - mean * mean), 20.0) << shot;
    }
  }
}

}  // namespace
}  // namespace tr
