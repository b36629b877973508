/*
 * Builds zero-filled SDL events by hand, so a test can drive input code without devices or an
 * event queue, and manages files in a temporary folder. Each builder sets the event type and the
 * few union fields that type uses, leaving the rest zero. Tests write a file under the scratch
 * path, run the code under test, then read the bytes back.
 */
#pragma once
// Hand-made SDL events and a scratch folder for the input tests. No SDL_Init: the mapping
// only uses SDL's name tables.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tr::test {

inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  return e;
}
inline SDL_Event KeyDown(SDL_Keycode key) { return KeyEvent(SDL_KEYDOWN, key); }
inline SDL_Event KeyUp(SDL_Keycode key) { return KeyEvent(SDL_KEYUP, key); }

inline SDL_Event ControllerButton(Uint32 type, SDL_JoystickID id, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = id;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// `value` is -1..1 (0..1 for triggers).
inline SDL_Event ControllerAxis(SDL_JoystickID id, SDL_GameControllerAxis axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = id;
  e.caxis.axis = static_cast<Uint8>(axis);
  // Scales and drops the fraction, so 0.5 becomes 16383 and -1 becomes -32767; a value well
  // outside -1..1 would not fit a Sint16.
  e.caxis.value = static_cast<Sint16>(value * 32767.0f);
  return e;
}

inline SDL_Event JoystickButton(Uint32 type, SDL_JoystickID id, int button) {
  SDL_Event e{};
  e.type = type;
  e.jbutton.which = id;
  e.jbutton.button = static_cast<Uint8>(button);
  return e;
}

inline SDL_Event JoystickAxis(SDL_JoystickID id, int axis, float value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.which = id;
  e.jaxis.axis = static_cast<Uint8>(axis);
  e.jaxis.value = static_cast<Sint16>(value * 32767.0f);
  return e;
}

inline SDL_Event Device(Uint32 type, Sint32 which) {
  SDL_Event e{};
  e.type = type;
  // SDL puts a device index in `which` for added events and an instance id for removed ones, so
  // the caller must pass the fitting kind.
  if (type == SDL_CONTROLLERDEVICEADDED || type == SDL_CONTROLLERDEVICEREMOVED) {
    e.cdevice.which = which;
  } else {
    e.jdevice.which = which;
  }
  return e;
}

class ScratchFolder {
 public:
  // One folder per test (and process), so tests may run side by side.
  ScratchFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Names of parameterized tests contain slashes, which would otherwise turn into nested
    // folders.
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    path_ = std::filesystem::temp_directory_path() / ("trailrider-input-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is on file before the
  // next read.
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace tr::test
