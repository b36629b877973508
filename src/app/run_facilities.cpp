/*
 * Holds the services a run hangs on its engine and absorbs trouble when the settings database
 * cannot take the game's writes. The constructor registers pointers to its own members, so the
 * engine must not look them up once this object is gone. During play each frame's writes go
 * through one commit, whose lock and write failures are counted and logged. The refused count then
 * feeds the exit status at the end of the run.
 */
#include "app/run_facilities.h"

#include "app/window_settings.h"
#include "platform/audio/audio_settings.h"
#include "platform/core/one_line.h"

namespace tr {

void RunFacilities::CommitFrameWrites(PreferenceStore::WriteGroup& frameWrites) {
  cabinetBook_.CommitChanges(engine_.log());
  try {
    frameWrites.Commit();
    if (lockedFrames_ > 0) {
      engine_.log().Line(OneLineText(frameWrites.file().string()) + ": stored again after " +
                         std::to_string(lockedFrames_) + " frames under another program's lock");
      lockedFrames_ = 0;
    }
  } catch (const StoreBusyError&) {
    // Only the first frame under a lock is logged. The count grows until a commit succeeds, which
    // reports it and sets it back to 0, so a later lock is announced afresh.
    if (lockedFrames_++ == 0) {
      engine_.log().Line(OneLineText(frameWrites.file().string()) +
                         ": the settings database is locked by another program; the game plays on and stores its "
                         "changes once it is free");
    }
  } catch (const StoreWriteError& e) {
    // Logs refusals 1, 101, 201 and so on. The counter is already raised when the text is built,
    // so the second line says 101 frames.
    if (refusedFrames_++ % 100 == 0) {
      engine_.log().Line(std::string(e.what()) +
                         (refusedFrames_ > 1 ? " [" + std::to_string(refusedFrames_) + " frames so far]" : ""));
    }
  }
}

int RunFacilities::FinishStoring(PreferenceStore& prefs) {
  if (prefs.HasUnsavedChanges()) {
    try {
      prefs.SaveUnsaved(PreferenceStore::kDefaultBusyTimeout);
    } catch (const StoreWriteError& e) {
      engine_.log().Line(std::string(e.what()) + "; the run ends with these changes not stored");
      return 1;
    }
  }
  // The run played, but progress it made was not stored: say so in the status.
  return refusedFrames_ > 0 ? 1 : 0;
}

// Members initialise in the header's order, so the settings exist before the audio mix reads them;
// engine_ comes last, which is why the initialisers use the parameter.
RunFacilities::RunFacilities(Engine& engine, const std::filesystem::path& dataFolder)
    : playerSettings_(dataFolder / "settings.ini", DeclareAllSettings),
      audioMix_(ReadAudioMix(playerSettings_.settings())),
      gameServicesIds_(LoadGameServicesIds(dataFolder / "settings.ini", engine.log())),
      // The games service is local: its records live in the data folder.
      gameServices_(dataFolder, engine.log()),
      // House adverts, on the engine's real (unscaled) clock.
      adService_([&engine] { return engine.time().unscaledTimeAsDouble(); },
                 LoadLocalAdServiceOptions(dataFolder / "settings.ini", engine.log())),
      physics_(engine),
      cabinetBook_(CabinetBook::Open(dataFolder)),
      engine_(engine) {
  engine.SetService<PlayerSettings>(&playerSettings_);
  engine.SetService<AudioMix>(&audioMix_);
  // Volumes are heard at once: every source scales by the mix each frame.
  playerSettings_.AddListener([this](const std::vector<std::string>&) { audioMix_ = ReadAudioMix(playerSettings_.settings()); });
  engine.SetService<GameServicesIds>(&gameServicesIds_);
  engine.SetService<GameServices>(&gameServices_);
  engine.SetService<AdService>(&adService_);
  engine.SetService<LocalAdService>(&adService_);
  engine.SetService<AdvertCallbacks>(&advertCallbacks_);
  engine.SetService<CabinetBook>(&cabinetBook_);
}

}  // namespace tr
