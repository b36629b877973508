#include "menus/poziomujemny.h"

#include <nlohmann/json.hpp>

#include "menus/cabinet_book.h"
#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "state/global_control.h"

namespace tr {

void Poziomujemny::OnCreate() {
  powiedzialo = 0;
  audio = Ref<AudioSource>(object().GetComponent<AudioSource>());
  licznik = GlobalControl::Instance->licznik;
}

void Poziomujemny::OnFrame() {
  InputState& input = InputOf(engine());
  if (input.GetKeyDown("joystick button 0")) {
    licznik += static_cast<float>(CabinetBook::AcceptCoin(engine()));
    SavePlayer();
    powiedzialo = 2;
    audio->PlayOneShot(wpadlo, kSoundVolume);
  }
  // Asked again every frame until the load happens; a credit left over moves on at once.
  if (licznik > 0 || CabinetBook::FreePlayOn(engine())) engine().scenes().LoadScene(kStartScreenScene);
  // The coin is a key too, but the latch set above keeps it from prompting.
  if (input.anyKeyDown() && powiedzialo < 1) {
    StartSequence("wrzucmonete", wrzucmonete());
    powiedzialo = 2;
  }
}

void Poziomujemny::SavePlayer() { GlobalControl::Instance->licznik = licznik; }

TimedSequence Poziomujemny::wrzucmonete() {
  // The operator may silence the attract screen; the latch still runs its second.
  if (CabinetBook::AttractSoundOn(engine())) audio->PlayOneShot(insert, kSoundVolume);
  co_await WaitSeconds(1);
  powiedzialo = 0;
}

void Poziomujemny::Describe(FieldBinder& b) {
  b.Field("dzialaja", dzialaja);
  b.Field("filmydoujem", filmydoujem);
  b.Field("insert", insert);
  b.Field("wpadlo", wpadlo);
  b.Property("audio", [this] { return audio ? nlohmann::json(audio->object().name()) : nlohmann::json(); });
  b.Field("powiedzialo", powiedzialo);
  b.Field("licznik", licznik);
  b.Operation("SavePlayer", [this] { SavePlayer(); });
  b.Operation("wrzucmonete", [this] { StartSequence("wrzucmonete", wrzucmonete()); });
}

}  // namespace tr
