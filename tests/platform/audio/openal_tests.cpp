// The OpenAL device on OpenAL Soft's own drivers: the wave writer (which renders in real
// time into a .wav file) to hear what comes out, the null driver, and no driver at all.
// Each case runs in a child process because OpenAL picks its driver once per process.

#include <gtest/gtest.h>

#include <AL/al.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/open_audio.h"
#include "platform/audio/openal_device.h"
#include "platform/core/log.h"
#include "signal_analysis.h"
#include "wav_reader.h"

namespace tr {
namespace {

using testing::ChildProcess;
using testing::ChildResult;

constexpr const char* kClip = "engine-low-accel";
constexpr double kRenderSeconds = 1.3;
constexpr double kSkipSeconds = 0.25;  // the writer's start-up and the voice's start

std::filesystem::path ScratchDir() {
  const auto dir = std::filesystem::temp_directory_path() / ("trailrider-openal-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// One voice playing the engine loop in front of a listener at the origin.
struct RenderCase {
  const char* name;
  float pitch = 1.0f;
  Vector3 position{0, 0, 2};
  Vector3 velocity = Vector3::zero();
  Vector3 listenerVelocity = Vector3::zero();
  float dopplerLevel = 1.0f;
};

// Child side: opens OpenAL (the wave writer, by the environment) and plays for a while
// of wall time, reporting placement every 20 ms as a live source does.
int Render(const RenderCase& c, std::string& report) {
  OpenAlDevice::Opened opened = OpenAlDevice::Open(nullptr);
  if (!opened.device) {
    report = "OpenAL did not open: " + opened.failure;
    return 2;
  }
  OpenAlDevice& device = *opened.device;
  ListenerPose listener;
  listener.velocity = c.listenerVelocity;
  device.SetListener(listener);
  const VoiceId voice = device.CreateVoice();
  VoiceSettings s;
  s.loop = true;
  s.pitch = c.pitch;
  s.minDistance = 5.0f;
  s.maxDistance = 500.0f;
  s.dopplerLevel = c.dopplerLevel;
  device.SetVoiceSettings(voice, s);
  device.SetVoicePlacement(voice, c.position, c.velocity);
  device.Update(0.0);
  device.SetVoicePlacement(voice, c.position, c.velocity);
  if (!device.PlayVoice(voice, kClip, 0.0f)) {
    report = "the clip did not start";
    return 4;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRenderSeconds);
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device.SetVoicePlacement(voice, c.position, c.velocity);
    device.Update(0.02);
  }
  if (!device.VoicePlaying(voice)) {
    report = "the looping voice stopped by itself";
    return 5;
  }
  device.DestroyVoice(voice);
  opened.device.reset();  // closing the device finishes the file
  return 0;
}

struct Rendered {
  std::vector<float> samples;
  int sampleRate = 0;
};

class WaveWriterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = ScratchDir(); }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

  // Renders every case at once (the writer runs in real time) and reads the files.
  static std::vector<Rendered> RenderAll(const std::vector<RenderCase>& cases) {
    std::vector<std::unique_ptr<ChildProcess>> children;
    std::vector<std::filesystem::path> files;
    for (const RenderCase& c : cases) {
      const auto wav = dir_ / (std::string(c.name) + ".wav");
      const auto conf = dir_ / (std::string(c.name) + ".conf");
      std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
                          << "[wave]\nfile = " << wav.string() << "\n";
      files.push_back(wav);
      children.push_back(std::make_unique<ChildProcess>(
          std::map<std::string, std::string>{{"ALSOFT_CONF", conf.string()}, {"ALSOFT_DRIVERS", "wave"}},
          [c](std::string& report) { return Render(c, report); }));
    }
    std::vector<Rendered> out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const ChildResult r = children[i]->Wait();
      EXPECT_EQ(r.exitCode, 0) << cases[i].name << ": " << r.output
                               << "\nOpenAL Soft's wave writer is needed here (ALSOFT_DRIVERS=wave with [wave] file in "
                                  "the ALSOFT_CONF file); it ships with libopenal1.";
      const testing::WavData wav = testing::ReadWav(files[i]);
      EXPECT_EQ(wav.error, "") << cases[i].name;
      out.push_back({testing::ToFloat(wav.samples), wav.sampleRate});
    }
    return out;
  }

  static double Pitch(const Rendered& r) {
    const auto from = static_cast<std::size_t>(kSkipSeconds * r.sampleRate);
    return testing::DominantHz(r.samples, r.sampleRate, from, r.samples.size(), 20.0, 2000.0);
  }
  static double Level(const Rendered& r) {
    return testing::Rms(r.samples, static_cast<std::size_t>(kSkipSeconds * r.sampleRate), r.samples.size());
  }

  static inline std::filesystem::path dir_;
};

TEST_F(WaveWriterTest, PlaysPitchesFadesAndShiftsThroughOpenAl) {
  const float approach = 100.0f;  // m/s towards the listener, who is at the origin
  const std::vector<RenderCase> cases{
      {.name = "still"},
      {.name = "pitch-1.5", .pitch = 1.5f},
      {.name = "approaching", .velocity = {0, 0, -approach}},
      {.name = "approaching-no-doppler", .velocity = {0, 0, -approach}, .dopplerLevel = 0.0f},
      {.name = "riding-along", .velocity = {0, 0, -approach}, .listenerVelocity = {0, 0, -approach}},
      {.name = "beyond-hearing", .position = {0, 0, 600}},
  };
  const std::vector<Rendered> r = RenderAll(cases);
  ASSERT_EQ(r.size(), cases.size());
  for (std::size_t i = 0; i < r.size(); ++i) {
    ASSERT_GT(r[i].samples.size(), static_cast<std::size_t>(0.8 * 44100)) << cases[i].name << ": file too short";
  }

  EXPECT_GT(Level(r[0]), 0.05) << "the engine loop is heard";
  EXPECT_LT(Level(r[5]), 1e-4) << "beyond maxDistance it is silent";

  const double base = Pitch(r[0]);
  EXPECT_GT(base, 25.0);
  EXPECT_NEAR(Pitch(r[1]) / base, 1.5, 0.05) << "pitch 1.5";
  // OpenAL's shift for a source closing at v: c / (c − v).
  EXPECT_NEAR(Pitch(r[2]) / base, 343.3 / (343.3 - approach), 0.05) << "Doppler level 1";
  EXPECT_NEAR(Pitch(r[3]) / base, 1.0, 0.03) << "Doppler level 0";
  EXPECT_NEAR(Pitch(r[4]) / base, 1.0, 0.03) << "no relative motion, no shift";
}

TEST(OpenAlFallbackTest, NoDriverGivesTheSilentDeviceAndOneLogLine) {
  ChildProcess child({{"ALSOFT_DRIVERS", "no-such-driver"}}, [](std::string& report) {
    std::ostringstream text;
    Log log(text);
    std::unique_ptr<AudioDevice> device = OpenAudioForWindow(log);
    // The silent device serves as any other.
    const VoiceId v = device->CreateVoice();
    device->PlayVoice(v, "coin", 0.0f);
    device->Update(0.1);
    device->DestroyVoice(v);
    report = std::string(device->backendName()) + "\n" + text.str();
    return 0;
  });
  const ChildResult r = child.Wait();
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::istringstream lines(r.output);
  std::string backend, line;
  std::getline(lines, backend);
  EXPECT_EQ(backend, "silent");
  std::vector<std::string> logged;
  while (std::getline(lines, line)) logged.push_back(line);
  ASSERT_EQ(logged.size(), 1u) << r.output;
  EXPECT_EQ(logged[0].rfind("audio: no sound device (", 0), 0u) << logged[0];
  EXPECT_NE(logged[0].find("no-such-driver"), std::string::npos) << logged[0];
  EXPECT_TRUE(logged[0].ends_with("); playing silent")) << logged[0];
}

TEST(OpenAlFallbackTest, TheNullDriverTakesEveryValueASourceCanSend) {
  // Values straight from the game's formulas, odd ones included: OpenAL must accept
  // every call (no AL error), and only the unknown clip is worth a log line.
  ChildProcess child({{"ALSOFT_DRIVERS", "null"}}, [](std::string& report) {
    std::ostringstream text;
    Log log(text);
    std::unique_ptr<AudioDevice> device = OpenAudioForWindow(log);
    const VoiceId loop = device->CreateVoice(), cue = device->CreateVoice();
    VoiceSettings s;
    s.loop = true;
    s.pitch = -0.5f;        // below zero
    s.minDistance = 10.0f;  // above maxDistance
    s.maxDistance = 5.0f;
    device->SetVoiceSettings(loop, s);
    device->SetVoicePlacement(loop, {0, 0, 3}, {400, 0, 0});  // faster than sound
    bool ok = device->PlayVoice(loop, "noise", 17.5f);        // past the end of a loop: wraps
    ok = ok && device->PlayOneShot(loop, "coin", 1.6f);
    s.pitch = 100.0f;
    s.spatial = false;
    device->SetVoiceSettings(loop, s);
    device->SeekVoice(loop, 9.0f);
    VoiceSettings once;
    device->SetVoiceSettings(cue, once);
    ok = ok && device->PlayVoice(cue, "coin", 5.0f);  // past the end of a cue: over at once
    ok = ok && !device->PlayVoice(cue, "no-such-clip", 0.0f);
    for (int i = 0; i < 30; ++i) ok = ok && device->PlayOneShot(loop, "selection", 0.5f);  // more than the pool
    device->Update(0.02);
    ok = ok && device->VoicePlaying(loop) && !device->VoicePlaying(cue);
    device->DestroyVoice(loop);
    device->DestroyVoice(cue);
    device->Update(0.02);
    const ALenum error = alGetError();
    report = std::string(device->backendName()) + (ok ? " ok" : " wrong") + " al-error " + std::to_string(error) +
             "\n" + text.str();
    return 0;
  });
  const ChildResult r = child.Wait();
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "openal ok al-error 0\naudio: no sound clip named 'no-such-clip'\n");
}

TEST(OpenAlFallbackTest, AThemeAskedForBeforeItIsMadeStartsWhenReadyFromWhereItWasAsked) {
  // The clips are made in the background; a theme takes long enough that its voices
  // wait for it rather than the frame. Meanwhile they count as playing at the asked
  // time; once the theme is in, they play from there, stay stopped if stopped, and one
  // whose source went quiet starts held.
  ChildProcess child({{"ALSOFT_DRIVERS", "null"}}, [](std::string& report) {
    std::ostringstream text;
    Log log(text);
    OpenAlDevice::Opened opened = OpenAlDevice::Open(&log);
    if (!opened.device) {
      report = "OpenAL did not open: " + opened.failure;
      return 2;
    }
    OpenAlDevice& device = *opened.device;
    device.MakeClipsInBackground();
    const VoiceId asked = device.CreateVoice(), stopped = device.CreateVoice(), quiet = device.CreateVoice();
    std::ostringstream out;
    const float length = device.ClipLength("music-valley");
    out << "length " << (length == ClipLibrary().LengthSeconds("music-valley") ? "known" : "wrong") << "\n";
    for (VoiceId v : {asked, stopped, quiet}) out << "asked " << device.PlayVoice(v, "music-valley", 12.0f) << "\n";
    out << "waiting " << device.VoicePlaying(asked) << " at " << device.VoiceTime(asked) << "\n";
    device.StopVoice(stopped);
    // A cue asked for meanwhile is played at once, waiting for that clip alone.
    out << "cue " << device.PlayOneShot(asked, "coin", 1.0f) << "\n";
    // A generous bound on a loaded machine, not a speed goal.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (device.VoiceTime(asked) <= 12.0f && std::chrono::steady_clock::now() < until) {
      device.SetVoicePlacement(asked, {0, 0, 1}, {});
      device.SetVoicePlacement(stopped, {0, 0, 1}, {});
      device.Update(0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const float at = device.VoiceTime(asked);
    out << "started " << device.VoicePlaying(asked) << " from the asked time " << (at > 12.0f && at < 72.0f) << "\n";
    out << "stopped " << device.VoicePlaying(stopped) << "\n";
    out << "quiet one held " << device.VoicePlaying(quiet) << " at " << device.VoiceTime(quiet) << "\n";
    device.SetVoicePlacement(quiet, {0, 0, 1}, {});
    device.Update(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    out << "quiet one goes on " << (device.VoiceTime(quiet) > 12.0f) << "\n";
    report = out.str() + text.str();
    return alGetError() == AL_NO_ERROR ? 0 : 3;
  });
  const ChildResult r = child.Wait();
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output,
            "length known\nasked 1\nasked 1\nasked 1\nwaiting 1 at 12\ncue 1\n"
            "started 1 from the asked time 1\nstopped 0\nquiet one held 1 at 12\nquiet one goes on 1\n");
}

}  // namespace
}  // namespace tr
