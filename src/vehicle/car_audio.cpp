/*
 * Plays the engine as looping layers whose pitch and volume follow the CarController each frame.
 * OnFrame starts the layers when the main camera comes within maxRolloffDistance and removes them
 * when it leaves, with m_StartedSound telling which state holds. UpdateLayers relies on the
 * references StartSound fills. The FourChannel style runs six sources, the Simple style only
 * m_HighAccel.
 */
#include "vehicle/car_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "vehicle/drive_formulas.h"

namespace tr {

void CarAudio::OnFrame() {
  Camera* camera = Camera::Main(engine());
  if (!camera) throw MissingReference("no main camera");
  const float d2 = (camera->object().position() - object().position()).sqrMagnitude();
  const float r2 = maxRolloffDistance * maxRolloffDistance;
  // Both tests are strict, so at exactly the limit the state stays as it is. A start is followed
  // by UpdateLayers in the same frame, which lifts the new sources from volume 0.
  if (m_StartedSound && d2 > r2) StopSound();
  if (!m_StartedSound && d2 < r2) StartSound();
  if (m_StartedSound) UpdateLayers();
}

void CarAudio::StartSound() {
  player = Ref<SceneObject>(engine().FindWithTag("Player"));
  m_CarController = Ref<CarController>(object().GetComponent<CarController>());
  // Every clip of the style must be there. Checking first keeps a missing clip from
  // adding a half set of sources every frame.
  const bool four = engineSoundStyle == EngineAudioOptions::FourChannel;
  for (const ClipRef* c : {&lowAccelClip, &lowDecelClip, &highDecelClip, &szum, &wolno}) {
    if (four && !*c) throw MissingReference("engine sound clip missing");
  }
  // Both styles play this clip, so it is checked whatever the style.
  if (!highAccelClip) throw MissingReference("engine sound clip missing");
  m_HighAccel = SetUpEngineAudioSource(highAccelClip);
  if (four) {
    m_LowAccel = SetUpEngineAudioSource(lowAccelClip);
    m_LowDecel = SetUpEngineAudioSource(lowDecelClip);
    m_HighDecel = SetUpEngineAudioSource(highDecelClip);
    m_Szum = SetUpEngineAudioSource(szum);
    m_wolno = SetUpEngineAudioSource(wolno);
  }
  // Set last: if a check above throws, the sound still counts as stopped and the next frame in
  // range tries again.
  m_StartedSound = true;
}

Ref<AudioSource> CarAudio::SetUpEngineAudioSource(const ClipRef& clip) {
  AudioSource& source = object().AddComponent<AudioSource>();
  source.clip = clip;
  source.SetVolume(0);
  source.loop = true;
  // A random start keeps sources that share a clip from playing in step. The max keeps the range
  // valid, as its upper end may not lie below the lower.
  std::uniform_real_distribution<float> start(0.0f, std::max(0.0f, source.clipLength()));
  source.SetTime(start(random_));
  source.Play();
  source.minDistance = 5;
  source.maxDistance = maxRolloffDistance;
  source.dopplerLevel = 0;
  return Ref<AudioSource>(&source);
}

void CarAudio::StopSound() {
  // Only the layers go: the vehicle's one-shot source stays, since the boost and the cue
  // sequences need it to finish (without it a boost would never end).
  for (Ref<AudioSource>* layer : {&m_LowAccel, &m_LowDecel, &m_HighAccel, &m_HighDecel, &m_Szum, &m_wolno}) {
    // In the Simple style five of the six references are empty, hence the test.
    if (AudioSource* s = layer->get()) engine().DestroyComponent(*s);
    *layer = Ref<AudioSource>();
  }
  m_StartedSound = false;
}

void CarAudio::UpdateLayers() {
  const float P = m_CarController->Predkosc();
  const float Rv = m_CarController->Revs();
  const float pm = pitchMultiplier;
  const float hpm = highPitchMultiplier;
  const float u = drive::ULerp(lowPitchMin, lowPitchMax, P);
  // p is u held to at most lowPitchMax; m_Szum and m_wolno use u itself.
  const float p = std::min(lowPitchMax, u);
  const float doppler = useDoppler ? dopplerLevel : 0.0f;

  if (engineSoundStyle == EngineAudioOptions::Simple) {
    m_HighAccel->SetPitch(p * pm * hpm);
    m_HighAccel->dopplerLevel = doppler;
    m_HighAccel->SetVolume(1);
    return;
  }

  m_LowAccel->SetPitch(p * pm);
  m_LowDecel->SetPitch(p * pm);
  m_HighAccel->SetPitch(p * hpm * pm);
  m_HighDecel->SetPitch(p * pm);
  m_Szum->SetPitch(u * hpm * pm);
  m_wolno->SetPitch(u * wolnoPitchMultiplier);

  // Only the size of P counts, so a negative value mixes like a positive one. At a = 0 acc is 0
  // and dec is 1; at a = 0.5 both are 0.75.
  const float a = std::fabs(P);
  const float acc = 1 - (1 - a) * (1 - a);
  const float dec = 1 - a * a;
  // For Rv = 0.5, h is 0.5, high is 0.75 and low is 0.25. Above h of about 0.62 low turns
  // negative, and the sources' lower limit then silences the low layers.
  const float h = mathf::InverseLerp(0.2f, 0.8f, Rv);
  const float high = 1 - (1 - h) * (1 - h);
  const float low = 1 - (1 + h) * h;

  // Handed over as computed; the sources keep a volume within 0..1.
  m_LowAccel->SetVolume(acc * low);
  m_LowDecel->SetVolume(dec * low);
  m_HighAccel->SetVolume(acc * high);
  m_HighDecel->SetVolume(dec * high);
  // The cube keeps this layer faint until P is large: a = 0.5 gives only about 0.23.
  m_Szum->SetVolume(1 - (1 - a * a * a) * (1 - a * a * a));
  CarController* riderCar = player->GetComponent<CarController>();
  if (!riderCar) throw MissingReference("the player has no CarController");
  // Silent while latanie is above 0. Otherwise it reaches full volume at a = 0.1, since the source
  // caps anything higher.
  m_wolno->SetVolume(riderCar->latanie > 0 ? 0.0f : 10 * a);

  // m_Szum and m_wolno are left out and keep the 0 set when they were created.
  m_HighAccel->dopplerLevel = doppler;
  m_LowAccel->dopplerLevel = doppler;
  m_HighDecel->dopplerLevel = doppler;
  m_LowDecel->dopplerLevel = doppler;
}

void CarAudio::Describe(FieldBinder& b) {
  b.Enum("engineSoundStyle", engineSoundStyle,
         {{"Simple", EngineAudioOptions::Simple}, {"FourChannel", EngineAudioOptions::FourChannel}});
  b.Field("lowAccelClip", lowAccelClip);
  b.Field("lowDecelClip", lowDecelClip);
  b.Field("highAccelClip", highAccelClip);
  b.Field("highDecelClip", highDecelClip);
  b.Field("szum", szum);
  b.Field("wolno", wolno);
  b.Field("pitchMultiplier", pitchMultiplier);
  b.Field("lowPitchMin", lowPitchMin);
  b.Field("lowPitchMax", lowPitchMax);
  b.Field("highPitchMultiplier", highPitchMultiplier);
  b.Field("wolnoPitchMultiplier", wolnoPitchMultiplier);
  b.Field("maxRolloffDistance", maxRolloffDistance);
  b.Field("dopplerLevel", dopplerLevel);
  b.Field("useDoppler", useDoppler);
  // From here on the bound fields are running state set by StartSound and StopSound, not settings.
  b.Field("m_LowAccel", m_LowAccel);
  b.Field("m_LowDecel", m_LowDecel);
  b.Field("m_HighAccel", m_HighAccel);
  b.Field("m_HighDecel", m_HighDecel);
  b.Field("m_Szum", m_Szum);
  b.Field("m_wolno", m_wolno);
  b.Field("m_StartedSound", m_StartedSound);
  b.Field("m_CarController", m_CarController);
  b.Field("player", player);
}

}  // namespace tr
