#include "app/run_facilities.h"

namespace tr {

void RunFacilities::CommitFrameWrites(PreferenceStore::WriteGroup& frameWrites) {
  cabinetBook_.CommitChanges(engine_.log());
  try {
    frameWrites.Commit();
  } catch (const StoreWriteError& e) {
    if (refusedFrames_++ % 100 == 0) {
      engine_.log().Line(std::string(e.what()) +
                         (refusedFrames_ > 1 ? " [" + std::to_string(refusedFrames_) + " frames so far]" : ""));
    }
  }
}

RunFacilities::RunFacilities(Engine& engine, const std::filesystem::path& dataFolder)
    : gameServicesIds_(LoadGameServicesIds(dataFolder / "settings.ini", engine.log())),
      // The games service is local: its records live in the data folder.
      gameServices_(dataFolder, engine.log()),
      // House adverts, on the engine's real (unscaled) clock.
      adService_([&engine] { return engine.time().unscaledTimeAsDouble(); },
                 LoadLocalAdServiceOptions(dataFolder / "settings.ini", engine.log())),
      physics_(engine),
      cabinetBook_(CabinetBook::Open(dataFolder)),
      engine_(engine) {
  engine.SetService<GameServicesIds>(&gameServicesIds_);
  engine.SetService<GameServices>(&gameServices_);
  engine.SetService<AdService>(&adService_);
  engine.SetService<LocalAdService>(&adService_);
  engine.SetService<AdvertCallbacks>(&advertCallbacks_);
  engine.SetService<CabinetBook>(&cabinetBook_);
}

}  // namespace tr
