/*
 * The tag of the object entering or leaving decides the reaction: an obstacle gives a one-shot
 * sound, a zone switches gogo, and objects with neither tag are ignored.
 */
#include "course/uderzenie.h"

namespace tr {

void Uderzenie::OnCreate() { audio = Ref<AudioSource>(object().GetComponent<AudioSource>()); }

void Uderzenie::OnTriggerEnter(Component& other) {
  const SceneObject& o = other.object();
  if (o.CompareTag("Przeszkody")) audio->PlayOneShot(impact, 1.0f);
  if (o.CompareTag("Pospieszacz")) gogo->SetActive(true);
}

void Uderzenie::OnTriggerLeave(Component& other) {
  if (other.object().CompareTag("Pospieszacz")) gogo->SetActive(false);
}

void Uderzenie::Describe(FieldBinder& b) {
  b.Field("impact", impact);
  b.Field("gogo", gogo);
  b.Field("audio", audio);
}

}  // namespace tr
