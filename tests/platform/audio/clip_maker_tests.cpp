// The background clip maker: every clip it hands over is whole and the same as the
// library makes on the spot, however it is taken (done, under way, still queued, never
// asked for), and a maker closed with work under way goes quietly.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/clip_library.h"
#include "platform/audio/clip_maker.h"

namespace tr {
namespace {

void ExpectSameAsTheLibrarys(const std::optional<AudioClip>& clip, std::string_view name) {
  ASSERT_TRUE(clip) << name;
  const std::optional<AudioClip> made = ClipLibrary::Make(name);
  ASSERT_TRUE(made) << name;
  EXPECT_EQ(clip->name, name);
  EXPECT_EQ(clip->sampleRate, made->sampleRate) << name;
  EXPECT_EQ(clip->loops, made->loops) << name;
  EXPECT_TRUE(clip->samples == made->samples) << name << ": " << clip->samples.size() << " samples against "
                                               << made->samples.size();
}

TEST(ClipMakerTest, EveryWayOfTakingAClipGivesTheWholeClip) {
  ClipMaker maker;
  // Taken now while still queued (the worker is busy with the theme ahead of them, or
  // they are withdrawn and made here), waited for, or polled for once done.
  ASSERT_TRUE(maker.Queue("music-menu"));
  for (const char* name : {"engine-high-accel", "coin", "selection", "rolling"}) ASSERT_TRUE(maker.Queue(name));
  ASSERT_TRUE(maker.Queue("selection", /*urgent=*/true)) << "asking again only moves it";
  EXPECT_TRUE(maker.Asked("coin"));

  ExpectSameAsTheLibrarys(maker.TakeNow("rolling"), "rolling");
  ExpectSameAsTheLibrarys(maker.TakeNow("music-menu"), "music-menu");
  EXPECT_FALSE(maker.Asked("rolling")) << "a clip is handed over once";
  ExpectSameAsTheLibrarys(maker.TakeNow("impact"), "impact");  // never queued: made on the spot

  maker.Finish();
  EXPECT_TRUE(maker.Done("coin"));
  ExpectSameAsTheLibrarys(maker.TakeIfDone("coin"), "coin");
  EXPECT_FALSE(maker.TakeIfDone("coin")) << "taken already";
  std::set<std::string> rest;
  for (AudioClip& clip : maker.TakeDone()) {
    rest.insert(clip.name);
    ExpectSameAsTheLibrarys(clip, clip.name);
  }
  EXPECT_EQ(rest, (std::set<std::string>{"engine-high-accel", "selection"}));
  EXPECT_TRUE(maker.TakeDone().empty());
}

TEST(ClipMakerTest, TheWorkerFinishesClipsWhileTheOwnerGoesOn) {
  ClipMaker maker;
  ASSERT_TRUE(maker.Queue("landing"));
  // A generous bound on a loaded machine, not a speed goal.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!maker.Done("landing") && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ExpectSameAsTheLibrarys(maker.TakeIfDone("landing"), "landing");
}

TEST(ClipMakerTest, UnknownNamesAreRefusedAndNothingIsMadeOfThem) {
  ClipMaker maker;
  EXPECT_FALSE(maker.Queue("engine"));
  EXPECT_FALSE(maker.Asked("engine"));
  EXPECT_FALSE(maker.TakeNow("engine"));
  EXPECT_FALSE(maker.TakeIfDone("engine"));
  maker.Finish();
  EXPECT_TRUE(maker.TakeDone().empty());
}

TEST(ClipMakerTest, ClosingWithAThemeUnderWayAndMoreQueuedGoesQuietly) {
  for (const bool waitForTheWorker : {false, true}) {
    ClipMaker maker;
    ASSERT_TRUE(maker.Queue("music-attract"));
    for (const ClipInfo& info : ClipLibrary::Catalogue()) {
      if (info.kind != ClipKind::Music) {
        ASSERT_TRUE(maker.Queue(info.name));
      }
    }
    // Let the worker begin the theme, or close before it has taken anything.
    if (waitForTheWorker) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(ClipMakerTest, AStopAbandonsAThemeAndNothingHalfMadeComesOut) {
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(ClipLibrary::Make("music-ride", stop.get_token()));
  EXPECT_TRUE(ClipLibrary::Make("music-ride", std::stop_source().get_token())) << "a stop not asked for";
}

}  // namespace
}  // namespace tr
