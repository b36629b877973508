// Trail Rider: the command line's front door.

#include <iostream>

#include "app/command_line.h"
#include "app/content_paths.h"
#include "app/game_components.h"
#include "app/run.h"
#include "app/scenario.h"
#include "app/validate.h"
#include "menus/cabinet_book.h"
#include "platform/store/data_folder_lock.h"
#include "platform/store/preference_store.h"
#include "scenes/scene_error.h"
#include "scenes/scene_list.h"

namespace {

// Exit status for a bad command line, scene lists that fail validation, and the scene, script and
// store errors caught in Main.
constexpr int kInputError = 2;

// Goes through the stages in order of what they need, and each may end the program: help needs
// only the options, validation adds the component registry, bookkeeping reads the data folder, and
// a game needs scenes, lock and store.
int Main(const std::vector<std::string>& args) {
  using namespace tr;
  Options options;
  try {
    // Parsed in its own try so that a mistake here also prints the usage text; a UsageError thrown
    // later prints its message alone.
    options = ParseCommandLine(args);
  } catch (const UsageError& e) {
    std::cerr << "trailrider: " << e.what() << "\n" << UsageText();
    return kInputError;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  const ComponentRegistry registry = GameComponents();

  try {
    if (options.validate) {
      std::vector<std::filesystem::path> lists;
      // Asking for either of these two flows checks both lists; another flow checks only its own.
      if (options.flow == "phone" || options.flow == "cabinet") {
        lists = {SceneListPath("phone"), SceneListPath("cabinet")};
      } else {
        lists = {SceneListPath(options.flow)};
      }
      return ValidateSceneLists(lists, registry, std::cout, std::cerr) == 0 ? 0 : kInputError;
    }

    if (options.bookkeeping) {
      // Read only, without the folder's lock: an operator's script may ask while the game runs.
      const std::filesystem::path folder =
          options.dataDir ? std::filesystem::path(*options.dataDir) : PreferenceStore::DefaultDataFolder();
      std::cout << CabinetBook::Open(folder).Json().dump() << "\n";
      return 0;
    }

    SceneList scenes = SceneList::Load(SceneListPath(options.flow), registry);
    if (options.script) (void)LoadScenario(*options.script);  // script errors before anything runs
    std::filesystem::path dataFolder =
        options.dataDir ? std::filesystem::path(*options.dataDir) : PreferenceStore::DefaultDataFolder();
    // Declared before prefs, so it is destroyed after it: the folder stays locked until the store
    // is gone.
    const DataFolderLock folderLock = DataFolderLock::Acquire(dataFolder);  // one copy of the game per folder
    PreferenceStore prefs = PreferenceStore::Open(dataFolder);
    RunContext ctx{options, registry, scenes, prefs, std::cout};
    return options.headless ? RunHeadless(ctx) : RunWindow(ctx);
  } catch (const UsageError& e) {
    std::cerr << "trailrider: " << e.what() << "\n";
  } catch (const SceneError& e) {
    std::cerr << e.what() << "\n";
  } catch (const ScenarioError& e) {
    std::cerr << e.what() << "\n";
  } catch (const StoreError& e) {
    std::cerr << e.what() << "\n";
  }
  // Each handler above prints its message and falls through to here.
  return kInputError;
}

}  // namespace

int main(int argc, char** argv) { return Main(std::vector<std::string>(argv + 1, argv + argc)); }
