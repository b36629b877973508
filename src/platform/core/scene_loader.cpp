/*
 * Records requests to change scene and carries them out in EndOfFrame. An immediate request is
 * kept as an index, a background one as a handle shared with the caller; a newer request of the
 * same kind takes the older one's place. Indexes and names are checked at the request, so a bad
 * one throws there and leaves pending loads as they were.
 */
#include "platform/core/scene_loader.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace tr {

namespace {
SceneSource& SourceOf(Engine& engine) {
  SceneSource* s = engine.sceneSource();
  if (!s) throw std::logic_error("no scene list to load scenes from");
  return *s;
}
}  // namespace

int SceneLoader::ResolveName(std::string_view name) const {
  int index = SourceOf(engine_).IndexOfName(name);
  if (index < 0) throw std::invalid_argument("no scene named '" + std::string(name) + "' in the scene list");
  return index;
}

void SceneLoader::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SourceOf(engine_).count())
    throw std::out_of_range("scene index " + std::to_string(buildIndex) + " is not in the scene list");
  pendingIndex_ = buildIndex;
}

void SceneLoader::LoadScene(std::string_view name) { LoadScene(ResolveName(name)); }

std::shared_ptr<AsyncSceneLoad> SceneLoader::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SourceOf(engine_).count())
    throw std::out_of_range("scene index " + std::to_string(buildIndex) + " is not in the scene list");
  auto load = std::make_shared<AsyncSceneLoad>();
  load->index_ = buildIndex;
  // A handle replaced here while still loading makes no further progress, and its isDone stays
  // false.
  async_ = load;
  return load;
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::LoadSceneAsync(std::string_view name) {
  return LoadSceneAsync(ResolveName(name));
}

int SceneLoader::loadedSceneIndex() const { return engine_.currentScene().buildIndex(); }

const std::string& SceneLoader::loadedSceneName() const { return engine_.currentScene().name(); }

int SceneLoader::sceneCount() const { return engine_.sceneSource() ? engine_.sceneSource()->count() : 0; }

void SceneLoader::EndOfFrame() {
  if (pendingIndex_ >= 0) {
    int index = pendingIndex_;
    // Cleared before the build, so a request made during the build or the replacement stays
    // pending, and a build that throws is not tried again.
    pendingIndex_ = -1;
    async_.reset();  // an immediate load replaces a background one
    engine_.ReplaceScene(SourceOf(engine_).Build(engine_, index));
    return;
  }
  if (!async_) return;
  AsyncSceneLoad& load = *async_;
  if (!load.built_) {
    load.built_ = SourceOf(engine_).Build(engine_, load.index_);
    load.framesBuilt_ = 1;
  } else if (load.framesBuilt_ < kBackgroundFrames) {
    ++load.framesBuilt_;
  }
  static constexpr float kSteps[kBackgroundFrames + 1] = {0.0f, 0.3f, 0.6f, 0.9f};
  // Three calls give 0.3, 0.6 and 0.9; with activation allowed, the third goes straight on to
  // replace the scene and ends at 1.
  load.progress_ = kSteps[load.framesBuilt_];
  if (load.framesBuilt_ == kBackgroundFrames && load.allowSceneActivation) {
    // load refers into the shared handle, which the caller may have dropped, so this copy keeps it
    // alive after the reset. Resetting before the replacement lets a background load requested
    // during it survive.
    std::shared_ptr<AsyncSceneLoad> keep = async_;
    async_.reset();
    engine_.ReplaceScene(std::move(load.built_));
    load.progress_ = 1.0f;
    load.done_ = true;
  }
}

}  // namespace tr
