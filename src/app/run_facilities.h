#pragma once
// The facilities every run puts on its engine besides the core: the local games
// service, the house adverts with their callback holder, and the physics world. They
// live exactly as long as the run.

#include <filesystem>

#include "menus/adverts.h"
#include "menus/cabinet_book.h"
#include "menus/game_services_ids.h"
#include "platform/audio/audio_mix.h"
#include "platform/core/engine.h"
#include "platform/core/player_settings.h"
#include "platform/physics/physics_scene.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/local_game_services.h"
#include "platform/store/preference_store.h"

namespace tr {

class RunFacilities {
 public:
  // `dataFolder` holds the services' records and the engine settings file.
  RunFacilities(Engine& engine, const std::filesystem::path& dataFolder);
  RunFacilities(const RunFacilities&) = delete;
  RunFacilities& operator=(const RunFacilities&) = delete;

  LocalAdService& adService() { return adService_; }
  // The options screens' settings; the window listens to apply graphics and controls.
  PlayerSettings& playerSettings() { return playerSettings_; }

  // Commits a frame's stored changes (the cabinet's bookkeeping first, in its own file). A refusal (a full disk, say) is logged in one
  // line, the first time and then every hundredth, and the game plays on with the
  // values it had before the frame. Under another program's lock the game plays on
  // with its changes in memory; that is said once, and again when they are stored.
  void CommitFrameWrites(PreferenceStore::WriteGroup& frameWrites);
  // Frames whose stored changes were refused, and one more while the cabinet's
  // bookkeeping holds changes it could not store yet (it tries again every frame).
  long long refusedFrames() const { return refusedFrames_ + (cabinetBook_.hasUnstoredChanges() ? 1 : 0); }

  // At the end of a run: stores what a lock held back, waiting a little for it. The
  // run's exit status: 1 when progress it made is not stored (said in one line), else 0.
  int FinishStoring(PreferenceStore& prefs);

 private:
  PlayerSettings playerSettings_;
  AudioMix audioMix_;
  GameServicesIds gameServicesIds_;
  LocalGameServices gameServices_;
  LocalAdService adService_;
  AdvertCallbacks advertCallbacks_;
  PhysicsScene physics_;
  CabinetBook cabinetBook_;
  Engine& engine_;
  long long refusedFrames_ = 0;
  long long lockedFrames_ = 0;  // commits kept back by the current lock
};

}  // namespace tr
