/*
 * Reads the stored music setting in OnCreate and enables or disables the AudioSource on its own
 * object to match; a later change to the setting has no effect on it here.
 */
#include "menus/muzyka_kontroler.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/store/preference_store.h"
#include "state/pref_keys.h"

namespace tr {

void MuzykaKontroler::OnCreate() {
  m_MyAudioSource = Ref<AudioSource>(object().GetComponent<AudioSource>());
  Muzyka = engine().prefs().GetInt(keys::Muzyka, 0);
  if (Muzyka == 0) m_MyAudioSource->SetEnabled(true);
  if (Muzyka == 1) m_MyAudioSource->SetEnabled(false);
}

void MuzykaKontroler::Describe(FieldBinder& b) {
  // Internal: the player's object and whether it is switched on.
  b.Property("m_MyAudioSource", [this] {
    // Until OnCreate has found the source, the property reads as null.
    if (!m_MyAudioSource) return nlohmann::json();
    return nlohmann::json{{"object", m_MyAudioSource->object().name()}, {"enabled", m_MyAudioSource->enabled()}};
  });
  b.Field("Muzyka", Muzyka);
}

}  // namespace tr
