/*
 * Plays named clips through OpenAL: voices have a source of their own, while one-shots borrow one
 * from a shared pool. A clip is made by the maker, uploaded into a buffer under its name and kept
 * until the device goes. Callers report on their voices between calls to Update, which uploads
 * finished clips, starts the voices waiting for them, and pauses voices that had no report since
 * the previous Update. One-shots follow the volume, pitch, place and pause of the voice that fired
 * them.
 */
#include "platform/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/clip_generators.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/clip_maker.h"
#include "platform/core/log.h"

namespace tr {

namespace {

constexpr float kSpeedOfSound = 343.3f;  // m/s, OpenAL's default, said out loud

struct AlVector {
  float x, y, z;
  friend bool operator==(const AlVector&, const AlVector&) = default;
};

// Flips z because OpenAL's axes are right-handed: (1, 2, 5) becomes (1, 2, -5). Positions,
// velocities and the listener's axes must all pass through here, or panning and Doppler would
// disagree.
AlVector ToAl(Vector3 v) { return {v.x, v.y, -v.z}; }

float AlPitch(float pitch) { return std::clamp(pitch, 0.0f, OpenAlDevice::kMaxPitch); }

struct Buffer {
  ALuint name = 0;
  float length = 0.0f;
};

// `settings` is what the caller wants and `applied` is what the source last received; ApplyVoice
// pushes the difference. `alPosition` and `alVelocity` do the same for placement, in OpenAL's
// axes.
struct AlVoice {
  ALuint source = 0;  // 0: OpenAL had no source left; the voice stays silent
  VoiceSettings settings;
  VoiceSettings applied;
  bool appliedOnce = false;
  Vector3 position;
  Vector3 velocity;
  AlVector alPosition{0, 0, 0};
  AlVector alVelocity{0, 0, 0};
  Buffer buffer;
  // Asked to play a theme still being made: it starts when the theme is ready.
  std::optional<std::string> waitingFor;
  float waitingFrom = 0.0f;
  // Set by placing, playing or firing a one-shot, and cleared by each Update. An Update that finds
  // it clear holds the voice.
  bool reported = false;
  bool held = false;
  // Tells a pause made by the hold from a source that was simply not playing, so that ending the
  // hold resumes only the former.
  bool pausedByHold = false;
};

// A pooled source on loan to a voice. `owner` is kNoVoice while the slot is free, and
// `volumeScale` is kept so the gain can be worked out again when the owner's volume changes.
struct OneShotSlot {
  ALuint source = 0;
  VoiceId owner = kNoVoice;
  float volumeScale = 1.0f;
  std::uint64_t serial = 0;  // start order, to take the oldest when all are busy
  bool pausedByHold = false;
};

// Source 0 reads as stopped, so a voice without a source looks like one whose sound is over.
ALint State(ALuint source) {
  ALint state = AL_STOPPED;
  if (source) alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

// Paused counts as sounding: a held voice still reports that it plays, and a held one-shot keeps
// its slot.
bool Sounding(ALuint source) {
  const ALint s = State(source);
  return s == AL_PLAYING || s == AL_PAUSED;
}

std::string Hex(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
  return text;
}

}  // namespace

struct OpenAlDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  Log* log = nullptr;
  ClipMaker maker;
  std::map<std::string, Buffer, std::less<>> buffers;
  std::unordered_map<VoiceId, AlVoice> voices;
  std::vector<OneShotSlot> oneShots;
  ListenerPose listener;
  VoiceId nextId = 1;
  std::uint64_t oneShotSerial = 0;
  std::set<std::string, std::less<>> toldOnce;

  // The order matters. OpenAL refuses to delete a buffer that is still attached to a source, so
  // sources go first; both need the context, which must stop being current before it is destroyed,
  // and the device closes last.
  ~Impl() {
    for (auto& [id, v] : voices) {
      if (v.source) alDeleteSources(1, &v.source);
    }
    for (OneShotSlot& s : oneShots) alDeleteSources(1, &s.source);
    for (auto& [name, b] : buffers) {
      if (b.name) alDeleteBuffers(1, &b.name);
    }
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  void TellOnce(const std::string& line) {
    // The insert succeeds only for a line not seen before, so a fault that recurs each frame is
    // logged once.
    if (log && toldOnce.insert(line).second) log->Line(line);
  }

  // The pointer stays good while other voices come and go, but not past the erase of this voice.
  AlVoice* Find(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }

  const Buffer* Uploaded(std::string_view name) const {
    auto it = buffers.find(name);
    return it == buffers.end() ? nullptr : &it->second;
  }

  // The buffer of a clip, made now if it is not made yet (waiting for that clip alone);
  // an empty buffer for an unknown clip.
  Buffer BufferFor(std::string_view name) {
    if (const Buffer* b = Uploaded(name)) return *b;
    std::optional<AudioClip> clip = maker.TakeNow(name);
    if (!clip) {
      TellOnce("audio: no sound clip named '" + std::string(name) + "'");
      return {};
    }
    return Upload(*clip);
  }

  // OpenAL keeps its own copy of the samples: the clip can go once uploaded.
  Buffer Upload(const AudioClip& clip) {
    // Clears any older error, so that the check below speaks for alGenBuffers alone.
    alGetError();
    Buffer b;
    alGenBuffers(1, &b.name);
    if (alGetError() != AL_NO_ERROR) {
      TellOnce("audio: OpenAL could not make a buffer for '" + clip.name + "'");
      return {};
    }
    alBufferData(b.name, AL_FORMAT_MONO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
    b.length = clip.lengthSeconds();
    buffers.emplace(clip.name, b);
    return b;
  }

  // Uploads what the worker has finished and starts the voices that waited for it.
  void TakeFinishedClips() {
    bool any = false;
    for (const AudioClip& clip : maker.TakeDone()) {
      Upload(clip);
      any = true;
    }
    // Nothing new was uploaded, so the waiting voices are left for a later call.
    if (!any) return;
    for (auto& [id, v] : voices) {
      if (!v.waitingFor) continue;
      const Buffer* b = Uploaded(*v.waitingFor);
      if (!b) continue;
      // Cleared before starting, so that from here on the voice answers from its source and not
      // from the wait.
      v.waitingFor.reset();
      if (!v.source) continue;
      Start(v, *b, v.waitingFrom);
      // Its source went quiet while it waited: it starts held, as a playing voice is.
      if (v.held && State(v.source) == AL_PLAYING) {
        alSourcePause(v.source);
        v.pausedByHold = true;
      }
    }
  }

  // Plays a buffer from `fromSeconds` on the voice's own source (which it has).
  void Start(AlVoice& v, const Buffer& b, float fromSeconds) {
    // OpenAL rejects a change of buffer on a playing or paused source, so the stop comes first.
    alSourceStop(v.source);
    if (v.buffer.name != b.name) alSourcei(v.source, AL_BUFFER, static_cast<ALint>(b.name));
    v.buffer = b;
    ApplyVoice(v);
    float from = std::max(0.0f, fromSeconds);
    // A looping voice may start at any time on its own clock: 7.5 s into a 3 s loop becomes 1.5 s.
    // The length test keeps fmod from dividing by zero.
    if (v.settings.loop && b.length > 0.0f) from = std::fmod(from, b.length);
    if (from >= b.length) return;  // started past its end: over at once
    // An offset set on a stopped source takes effect at the next play, so no sound from the clip's
    // start slips out.
    alSourcef(v.source, AL_SEC_OFFSET, from);
    alSourcePlay(v.source);
  }

  // Pushes the settings that changed since the last push.
  void ApplySettings(ALuint source, const VoiceSettings& s, const VoiceSettings* before, float gain) {
    // With no `before`, every setting counts as changed, which is what a source with unknown
    // earlier state needs.
    auto changed = [&](auto member) { return !before || before->*member != s.*member; };
    if (changed(&VoiceSettings::volume)) alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    if (changed(&VoiceSettings::pitch)) alSourcef(source, AL_PITCH, AlPitch(s.pitch));
    if (changed(&VoiceSettings::minDistance) || changed(&VoiceSettings::maxDistance)) {
      const float ref = std::max(0.0f, s.minDistance);
      alSourcef(source, AL_REFERENCE_DISTANCE, ref);
      // Equal distances would leave the linear model nothing to fade over.
      alSourcef(source, AL_MAX_DISTANCE, std::max(s.maxDistance, ref + 0.001f));
    }
    // A flat sound sits at the listener's own position with no rolloff, so neither distance nor
    // direction alters it.
    if (changed(&VoiceSettings::spatial)) {
      alSourcei(source, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
      alSourcef(source, AL_ROLLOFF_FACTOR, s.spatial ? 1.0f : 0.0f);
      if (!s.spatial) {
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
      }
    }
  }

  void ApplyVoice(AlVoice& v) {
    if (!v.source) return;
    if (v.appliedOnce && v.applied == v.settings) return;
    ApplySettings(v.source, v.settings, v.appliedOnce ? &v.applied : nullptr, v.settings.volume);
    // Looping is handled here and not in ApplySettings, because one-shots share that method and do
    // not loop.
    if (!v.appliedOnce || v.applied.loop != v.settings.loop)
      alSourcei(v.source, AL_LOOPING, v.settings.loop ? AL_TRUE : AL_FALSE);
    // For a flat voice the zeros match what ApplySettings just pushed. For a spatial one they are
    // stale at once, hence the forced placement.
    if (!v.appliedOnce || v.applied.spatial != v.settings.spatial) {
      v.alPosition = {0, 0, 0};
      v.alVelocity = {0, 0, 0};
      if (v.settings.spatial) PlaceSource(v.source, v, true);
    }
    v.applied = v.settings;
    v.appliedOnce = true;
  }

  AlVector DopplerVelocity(const AlVoice& v) const {
    // The listener's velocity in OpenAL stays zero, so its motion is taken off here and the
    // voice's Doppler level scales what remains. A source at 30 m/s ahead of a listener at 20 m/s,
    // with level 0.5, is given 5 m/s; level 0 gives no shift.
    if (!v.settings.spatial) return {0, 0, 0};
    return ToAl((v.velocity - listener.velocity) * v.settings.dopplerLevel);
  }

  // Moves an OpenAL source to the voice's place; `force` skips the unchanged test.
  void PlaceSource(ALuint source, AlVoice& v, bool force) {
    if (!v.settings.spatial) return;
    const AlVector p = ToAl(v.position);
    if (force || !(p == v.alPosition)) alSource3f(source, AL_POSITION, p.x, p.y, p.z);
    const AlVector vel = DopplerVelocity(v);
    if (force || !(vel == v.alVelocity)) alSource3f(source, AL_VELOCITY, vel.x, vel.y, vel.z);
    if (source == v.source) {
      v.alPosition = p;
      v.alVelocity = vel;
    }
  }

  // The sources stay in the pool; clearing the owner is what frees their slots.
  void StopOneShotsOf(VoiceId owner) {
    for (OneShotSlot& s : oneShots) {
      if (s.owner != owner) continue;
      alSourceStop(s.source);
      s.owner = kNoVoice;
      s.pausedByHold = false;
    }
  }

  // Takes the first slot that is free or finished. When all are busy it cuts off the one started
  // first: with serials 7, 5 and 9, the slot with 5. Null comes back only when the pool is empty.
  OneShotSlot* FreeSlot() {
    OneShotSlot* oldest = nullptr;
    for (OneShotSlot& s : oneShots) {
      if (s.owner == kNoVoice || !Sounding(s.source)) return &s;
      if (!oldest || s.serial < oldest->serial) oldest = &s;
    }
    if (oldest) alSourceStop(oldest->source);
    return oldest;
  }

  // Refreshes what may change while the sound runs. The distance range is set once, when
  // PlayOneShot starts it.
  void FollowOwner(OneShotSlot& s, AlVoice& owner) {
    const ALuint src = s.source;
    alSourcef(src, AL_GAIN, std::clamp(owner.settings.volume * s.volumeScale, 0.0f, 1.0f));
    alSourcef(src, AL_PITCH, AlPitch(owner.settings.pitch));
    if (owner.settings.spatial) {
      const AlVector p = ToAl(owner.position);
      const AlVector vel = DopplerVelocity(owner);
      alSource3f(src, AL_POSITION, p.x, p.y, p.z);
      alSource3f(src, AL_VELOCITY, vel.x, vel.y, vel.z);
    }
  }
};

OpenAlDevice::Opened OpenAlDevice::Open(Log* log) {
  // OpenAL Soft reads this variable to choose its output, so a value set there may explain why no
  // device opened.
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  const std::string driverNote = drivers && *drivers ? std::string(", ALSOFT_DRIVERS=") + drivers : "";
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return {nullptr, "OpenAL could not open an output device" + driverNote};
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    // The error must be read before the device it belongs to is closed.
    const ALCenum error = alcGetError(device);
    alcCloseDevice(device);
    return {nullptr, "OpenAL could not create a context, ALC error " + Hex(error)};
  }
  // From here on Impl owns the device and context, so an early return closes both through its
  // destructor.
  auto impl = std::make_unique<Impl>();
  impl->device = device;
  impl->context = context;
  impl->log = log;
  if (!alcMakeContextCurrent(context)) {
    return {nullptr, "OpenAL could not make its context current, ALC error " + Hex(alcGetError(device))};
  }
  // Full volume up to the reference distance, then a straight fade to silence at the maximum. With
  // 5 m and 25 m, a source 15 m away plays at 1 - 10/20 = 0.5.
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  alDopplerFactor(1.0f);
  alSpeedOfSound(kSpeedOfSound);
  alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);  // see the Doppler note in the header
  alGetError();
  for (int i = 0; i < kOneShotSources; ++i) {
    OneShotSlot slot;
    alGenSources(1, &slot.source);
    // Running out of sources is no failure: the pool is just smaller, possibly empty.
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(slot.source, AL_LOOPING, AL_FALSE);
    impl->oneShots.push_back(slot);
  }
  auto opened = std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(impl)));
  opened->SetListener(ListenerPose{});
  return {std::move(opened), {}};
}

OpenAlDevice::OpenAlDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlDevice::~OpenAlDevice() { KillReferences(); }

std::string OpenAlDevice::deviceName() const {
  const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

void OpenAlDevice::MakeClipsInBackground() {
  // Music waits until a scene plays it: a minute of each theme would be a lot of memory
  // and work for the one theme a scene plays.
  for (const ClipInfo& info : ClipLibrary::Catalogue())
    if (info.kind != ClipKind::Music && !impl_->Uploaded(info.name)) impl_->maker.Queue(info.name);
}

// Finishes the queue before uploading, so the buffers are there on return. Music is not queued
// here.
void OpenAlDevice::PreloadClips() {
  MakeClipsInBackground();
  impl_->maker.Finish();
  impl_->TakeFinishedClips();
}

bool OpenAlDevice::HasClip(std::string_view clip) { return ClipLibrary::Knows(clip); }

// Asking for the length of a short clip that is not uploaded yet makes it on the spot, which costs
// the caller that time. A clip that cannot be had gives 0.
float OpenAlDevice::ClipLength(std::string_view clip) {
  if (const Buffer* b = impl_->Uploaded(clip)) return b->length;
  // A theme's length is known before it is made.
  if (ClipLibrary::KindOf(clip) == ClipKind::Music) return static_cast<float>(clips::MusicSeconds(clip));
  return impl_->BufferFor(clip).length;
}

VoiceId OpenAlDevice::CreateVoice() {
  const VoiceId id = impl_->nextId++;
  AlVoice v;
  alGetError();
  alGenSources(1, &v.source);
  if (alGetError() != AL_NO_ERROR) {
    // The voice still gets an id and accepts every call; it just makes no sound.
    v.source = 0;
    impl_->TellOnce("audio: OpenAL has no sources left; some sounds stay silent");
  }
  impl_->ApplyVoice(v);
  impl_->voices.emplace(id, v);
  return id;
}

void OpenAlDevice::DestroyVoice(VoiceId id) {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end()) return;
  // Update lets go of a slot whose owner is gone without stopping it, so without this the
  // one-shots would play on to their end.
  impl_->StopOneShotsOf(id);
  if (ALuint source = it->second.source) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  impl_->voices.erase(it);
}

void OpenAlDevice::SetVoiceSettings(VoiceId id, const VoiceSettings& settings) {
  if (AlVoice* v = impl_->Find(id)) {
    v->settings = settings;
    impl_->ApplyVoice(*v);
  }
}

void OpenAlDevice::SetVoicePlacement(VoiceId id, Vector3 position, Vector3 velocity) {
  AlVoice* v = impl_->Find(id);
  if (!v) return;
  v->position = position;
  v->velocity = velocity;
  v->reported = true;
  // Not forced: a voice that stands still costs no OpenAL calls.
  if (v->source) impl_->PlaceSource(v->source, *v, false);
}

bool OpenAlDevice::PlayVoice(VoiceId id, std::string_view clip, float fromSeconds) {
  AlVoice* v = impl_->Find(id);
  if (!v) return false;
  v->reported = true;
  v->held = false;
  v->pausedByHold = false;
  // Dropped before finished clips are taken, or the theme asked for earlier could start here
  // first.
  v->waitingFor.reset();
  impl_->TakeFinishedClips();
  // A theme takes a good part of a second to make: the voice waits for it rather than
  // the frame. Anything shorter is made now if it is not made yet.
  if (!impl_->Uploaded(clip) && ClipLibrary::KindOf(clip) == ClipKind::Music) {
    impl_->maker.Queue(clip, /*urgent=*/true);
    if (!v->source) return true;
    // The previous clip falls silent at once instead of playing on until the theme is ready.
    alSourceStop(v->source);
    v->waitingFor = std::string(clip);
    v->waitingFrom = fromSeconds;
    return true;
  }
  const Buffer b = impl_->BufferFor(clip);
  // Without a source the answer still tells whether the clip could be had.
  if (!v->source) return b.name != 0;
  if (!b.name) {
    alSourceStop(v->source);
    // Detaches the old clip, so the voice is left empty.
    alSourcei(v->source, AL_BUFFER, 0);
    v->buffer = {};
    return false;
  }
  impl_->Start(*v, b, fromSeconds);
  return true;
}

void OpenAlDevice::StopVoice(VoiceId id) {
  AlVoice* v = impl_->Find(id);
  if (!v) return;
  // Cancels the wait too, or the theme would start by itself once made. One-shots fired by this
  // voice play on.
  v->waitingFor.reset();
  if (!v->source) return;
  alSourceStop(v->source);
  v->held = false;
  v->pausedByHold = false;
}

void OpenAlDevice::SeekVoice(VoiceId id, float seconds) {
  AlVoice* v = impl_->Find(id);
  // Nothing to seek in yet, so the starting point moves instead.
  if (v && v->waitingFor) {
    v->waitingFrom = seconds;
    return;
  }
  // Seeking does not start a finished or stopped voice; a paused one keeps its pause and moves its
  // position.
  if (!v || !v->source || !Sounding(v->source) || v->buffer.length <= 0.0f) return;
  float to = std::max(0.0f, seconds);
  if (v->settings.loop) to = std::fmod(to, v->buffer.length);
  alSourcef(v->source, AL_SEC_OFFSET, std::min(to, v->buffer.length));
}

bool OpenAlDevice::VoicePlaying(VoiceId id) const {
  auto it = impl_->voices.find(id);
  // A voice waiting for its theme counts as playing, so a caller that polls this does not ask for
  // it again.
  return it != impl_->voices.end() && (it->second.waitingFor || Sounding(it->second.source));
}

float OpenAlDevice::VoiceVolume(VoiceId id) const {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end() || !it->second.source) return 0.0f;
  ALfloat gain = 0.0f;
  // This is the clamped gain last pushed to the source, before any fading with distance.
  alGetSourcef(it->second.source, AL_GAIN, &gain);
  return gain;
}

float OpenAlDevice::VoiceTime(VoiceId id) const {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end()) return 0.0f;
  if (it->second.waitingFor) return std::max(0.0f, it->second.waitingFrom);
  if (!Sounding(it->second.source)) return 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

bool OpenAlDevice::PlayOneShot(VoiceId id, std::string_view clip, float volumeScale) {
  AlVoice* owner = impl_->Find(id);
  if (!owner) return false;
  owner->reported = true;
  const Buffer b = impl_->BufferFor(clip);
  if (!b.name) return false;
  OneShotSlot* slot = impl_->FreeSlot();
  if (!slot) return true;  // no pool at all: heard nowhere, asked for all the same
  const ALuint src = slot->source;
  alSourceStop(src);
  alSourcei(src, AL_BUFFER, static_cast<ALint>(b.name));
  alSourcei(src, AL_LOOPING, AL_FALSE);
  // The slot may carry another voice's settings, so all of them are pushed anew.
  impl_->ApplySettings(src, owner->settings, nullptr, owner->settings.volume * volumeScale);
  slot->owner = id;
  slot->volumeScale = volumeScale;
  slot->serial = ++impl_->oneShotSerial;
  slot->pausedByHold = false;
  // ApplySettings does not place a spatial source, so this must come before the play, or the sound
  // would begin where the slot's last one was.
  impl_->FollowOwner(*slot, *owner);
  alSourcePlay(src);
  return true;
}

void OpenAlDevice::SetListener(const ListenerPose& pose) {
  // Kept for DopplerVelocity; voices pick up the new listener velocity at their next placement or
  // at Update.
  impl_->listener = pose;
  const AlVector p = ToAl(pose.position), at = ToAl(pose.forward), up = ToAl(pose.up);
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  // OpenAL expects six numbers here, the forward direction first and then up.
  const ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlDevice::Update(double) {
  impl_->TakeFinishedClips();
  for (auto& [id, v] : impl_->voices) {
    // One report covers one Update: a voice placed before this call but not before the next is
    // paused by the next.
    const bool quiet = !v.reported;
    v.reported = false;
    if (quiet && !v.held) {
      v.held = true;
      if (v.source && State(v.source) == AL_PLAYING) {
        alSourcePause(v.source);
        v.pausedByHold = true;
      }
    } else if (!quiet && v.held) {
      v.held = false;
      // Resumes where the hold paused it; a voice that had ended or was never playing stays quiet.
      if (v.pausedByHold && State(v.source) == AL_PAUSED) alSourcePlay(v.source);
      v.pausedByHold = false;
    }
    // The listener moved since the last placement: the relative velocity changed.
    if (v.source) impl_->PlaceSource(v.source, v, false);
  }
  // Runs after the voices, so `held` is already this frame's value and one-shots pause and resume
  // together with their owner.
  for (OneShotSlot& s : impl_->oneShots) {
    if (s.owner == kNoVoice) continue;
    AlVoice* owner = impl_->Find(s.owner);
    const ALint state = State(s.source);
    // The sound is over or its voice is gone, so the slot returns to the pool.
    if (!owner || state == AL_STOPPED || state == AL_INITIAL) {
      s.owner = kNoVoice;
      continue;
    }
    if (owner->held && state == AL_PLAYING) {
      alSourcePause(s.source);
      s.pausedByHold = true;
    } else if (!owner->held && s.pausedByHold) {
      alSourcePlay(s.source);
      s.pausedByHold = false;
    }
    impl_->FollowOwner(s, *owner);
  }
}

}  // namespace tr
