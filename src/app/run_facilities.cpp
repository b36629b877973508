#include "app/run_facilities.h"

namespace tr {

void CommitFrameWrites(PreferenceStore::WriteGroup& frameWrites, Engine& engine) {
  try {
    frameWrites.Commit();
  } catch (const StoreWriteError& e) {
    engine.log().Line(e.what());
  }
}

RunFacilities::RunFacilities(Engine& engine, const std::filesystem::path& dataFolder)
    : gameServicesIds_(LoadGameServicesIds(dataFolder / "settings.ini", engine.log())),
      // The games service is local: its records live in the data folder.
      gameServices_(dataFolder, engine.log()),
      // House adverts, on the engine's real (unscaled) clock.
      adService_([&engine] { return engine.time().unscaledTimeAsDouble(); },
                 LoadLocalAdServiceOptions(dataFolder / "settings.ini", engine.log())),
      physics_(engine) {
  engine.SetService<GameServicesIds>(&gameServicesIds_);
  engine.SetService<GameServices>(&gameServices_);
  engine.SetService<AdService>(&adService_);
  engine.SetService<LocalAdService>(&adService_);
  engine.SetService<AdvertCallbacks>(&advertCallbacks_);
}

}  // namespace tr
