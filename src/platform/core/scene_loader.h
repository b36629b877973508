#pragma once
// Scene loading by build index or by name, immediately (at the end of this frame) or in
// the background with progress and held activation.
//
// A background load reports progress 0 until its scene is built, then rises to 0.9
// over a few frames and holds there until activation is allowed; the scene then
// replaces the loaded one at the end of that frame, progress becomes 1 and isDone true.

#include <memory>
#include <string>
#include <string_view>

namespace tr {

class Engine;
class Scene;

class AsyncSceneLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneLoader;
  int index_ = -1;
  int framesBuilt_ = 0;
  float progress_ = 0.0f;
  bool done_ = false;
  std::unique_ptr<Scene> built_;
};

class SceneLoader {
 public:
  static constexpr int kBackgroundFrames = 3;  // frames from built to ready (0.3, 0.6, 0.9)

  explicit SceneLoader(Engine& engine) : engine_(engine) {}

  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);

  int loadedSceneIndex() const;
  const std::string& loadedSceneName() const;
  int sceneCount() const;

  // Frame loop: runs pending loads at the end of a frame.
  void EndOfFrame();
  bool busy() const { return pendingIndex_ >= 0 || async_ != nullptr; }

 private:
  int ResolveName(std::string_view name) const;
  Engine& engine_;
  int pendingIndex_ = -1;
  std::shared_ptr<AsyncSceneLoad> async_;
};

}  // namespace tr
