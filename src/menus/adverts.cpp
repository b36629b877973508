#include "menus/adverts.h"

// Filled in by the advert flow's implementation; until then nothing is shown.
namespace tr {

void Adverts::InitializeSdk(Engine&) {}
void Adverts::SetDelegates(Engine&) {}
void Adverts::ShowDefaultAd(Engine&) {}
void Adverts::ShowDefaultAdQuit(Engine&) {}
bool Adverts::WatchAdForCoins(Engine&, int) { return false; }

}  // namespace tr
