#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/audio/audio_internal.h"
#include "engine/audio/mixer_library.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/module_state.h"
#include "engine/input/events.h"
#include "engine/platform/platform.h"

namespace engine::audio {

namespace {
// Only a sound the mixer made is freed, so the library is open by then.
void freeChunk(Mix_Chunk* chunk) { mixerLibrary(nullptr)->freeChunk(chunk); }
void freeMusic(Mix_Music* music) { mixerLibrary(nullptr)->freeMusic(music); }
}  // namespace

// A decoded sound (chunk) or an opened stream (music). Its length is known
// from loading, so completion follows the engine's clock, not the mixer.
class Sound {
 public:
  std::string path;
  bool stream = false;
  // Loaded with loadSoundAfterFirstFrame and not decoded yet.
  bool pending = false;
  double lengthMs = 0;
  std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk{nullptr, freeChunk};
  std::unique_ptr<Mix_Music, void (*)(Mix_Music*)> music{nullptr, freeMusic};
};

namespace {

constexpr int kChunkChannels = 32;
constexpr int kStreamChannel = kChunkChannels + 1;  // the one music stream

struct Playing {
  bool active = false;
  SoundPtr sound;
  double endMs = 0;  // engine time at which it ends or is cut off
  std::function<void(bool)> onComplete;
  // A pending sound's channel: its time runs from startMs, its end and its
  // start on the mixer wait for the decoding.
  bool waiting = false;
  double startMs = 0;
  int loops = 0;
  double duration = 0;
};

struct Device {
  bool tried = false;
  bool open = false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  std::vector<std::weak_ptr<Sound>> pending;  // loaded for after the first frame
};

void halt(int channel);

// What belongs to one engine: channels, the play log, the volume. The mixer
// device itself is the process's and stays open across engines.
struct EngineAudio : engine::internal::ModuleState {
  std::array<Playing, kStreamChannel + 1> channels{};  // index 1..kStreamChannel
  std::vector<std::string> log;
  float volume = 1;
  bool hooked = false;  // the frame and teardown hooks are in place
  bool frameShown = false;  // the engine has drawn a frame
  ~EngineAudio() override { haltAll(); }
  void haltAll() {
    for (int ch = 1; ch <= kStreamChannel; ++ch) {
      if (channels[ch].active) halt(ch);
    }
  }
};

Device& device() {
  static Device d;
  return d;
}

// The mixer's functions, once the device is open (it opens only with them).
const MixerLibrary& mixer() { return *mixerLibrary(nullptr); }

void applyVolume(float v) {
  if (!device().open) return;
  int level = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
  mixer().masterVolume(level);
  mixer().volumeMusic(level);
}

void halt(int channel) {
  if (!device().open) return;
  if (channel == kStreamChannel) {
    mixer().haltMusic();
  } else {
    mixer().haltChannel(channel - 1);
  }
}

void update(const FrameEvent& e);
void decode(Sound& sound);
void startWaiting(EngineAudio& a);

// The state of the current engine (a new engine starts from silence), or
// null when no engine exists.
EngineAudio* current() {
  EngineAudio* a = engine::internal::moduleState<EngineAudio>();
  if (!a || a->hooked) return a;
  a->hooked = true;
  applyVolume(a->volume);
  hooks::addFrameHook(update);
  hooks::addTeardownHook([] {
    // The engine goes away: its sounds stop and their callbacks are dropped
    // unheard (they would reach a torn-down game).
    if (EngineAudio* dying = engine::internal::moduleState<EngineAudio>()) {
      dying->haltAll();
      dying->channels = {};
      dying->log.clear();
    }
  });
  return a;
}

void finish(int channel, bool completed) {
  EngineAudio* a = current();
  if (!a) return;
  Playing& p = a->channels[channel];
  if (!p.active) return;
  halt(channel);
  auto done = std::move(p.onComplete);
  p = Playing{};
  if (done) done(completed);
}

void update(const FrameEvent& e) {
  EngineAudio* state = current();
  if (!state) return;
  EngineAudio& a = *state;
  // From the second frame on the first one has been drawn: what was kept
  // back for it is decoded now and what waited for it starts.
  if (e.frame >= 2 && !a.frameShown) {
    a.frameShown = true;
    std::vector<std::weak_ptr<Sound>> pending = std::move(device().pending);
    device().pending.clear();
    for (const auto& weak : pending)
      if (SoundPtr sound = weak.lock(); sound && sound->pending) decode(*sound);
    startWaiting(a);
  }
  // Gather first: a completion may start or stop other sounds.
  std::vector<int> due;
  for (int ch = 1; ch <= kStreamChannel; ++ch) {
    if (a.channels[ch].active && a.channels[ch].endMs <= e.time) due.push_back(ch);
  }
  std::sort(due.begin(), due.end(), [&](int l, int r) { return a.channels[l].endMs < a.channels[r].endMs; });
  for (int ch : due) {
    if (a.channels[ch].active && a.channels[ch].endMs <= e.time) finish(ch, true);
  }
}

bool ensureDevice() {
  Device& d = device();
  if (d.tried) return d.open;
  d.tried = true;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    print(std::string("Audio: no device (") + SDL_GetError() + "), sound is off");
    return false;
  }
  const char* why = nullptr;
  const MixerLibrary* lib = mixerLibrary(&why);
  if (!lib) {
    print(std::string("Audio: no device (") + why + "), sound is off");
    return false;
  }
  lib->init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (lib->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    print(std::string("Audio: no device (") + SDL_GetError() + "), sound is off");
    return false;
  }
  lib->allocateChannels(kChunkChannels);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  lib->querySpec(&freq, &format, &channels);
  d.frequency = freq;
  d.format = format;
  d.channels = channels;
  d.open = true;
  // A volume set before the device opened takes effect now.
  if (EngineAudio* a = engine::internal::moduleState<EngineAudio>()) applyVolume(a->volume);
  return true;
}

double chunkLengthMs(const Mix_Chunk* chunk) {
  const Device& d = device();
  int bytesPerFrame = (SDL_AUDIO_BITSIZE(d.format) / 8) * d.channels;
  if (!chunk || bytesPerFrame <= 0 || d.frequency <= 0) return 0;
  double frames = static_cast<double>(chunk->alen) / bytesPerFrame;
  return frames * 1000.0 / d.frequency;
}

void decode(Sound& sound) {
  sound.pending = false;
  if (!ensureDevice()) return;  // silent, and already said so once
  const std::string file = platform::assetPath(sound.path).string();
  if (sound.stream) {
    sound.music.reset(mixer().loadMus(file.c_str()));
    if (sound.music) sound.lengthMs = std::max(0.0, mixer().musicDuration(sound.music.get()) * 1000.0);
  } else {
    sound.chunk.reset(mixer().loadWavRw(SDL_RWFromFile(file.c_str(), "rb"), 1));
    if (sound.chunk) sound.lengthMs = chunkLengthMs(sound.chunk.get());
  }
  if (!sound.chunk && !sound.music) print("Sound not found: " + sound.path);
}

SoundPtr load(const std::string& path, bool stream) {
  auto sound = std::make_shared<Sound>();
  sound->path = path;
  sound->stream = stream;
  decode(*sound);
  return sound;
}

// When a sound started at startMs ends or is cut off.
double endOf(const Sound& sound, double startMs, int loops, double duration) {
  double end = loops < 0 ? std::numeric_limits<double>::infinity() : startMs + sound.lengthMs * (loops + 1);
  if (duration > 0) end = std::min(end, startMs + duration);
  return end;
}

void startOnMixer(int channel, const Sound& sound, int loops) {
  if (!device().open) return;
  if (sound.chunk) {
    mixer().playChannelTimed(channel - 1, sound.chunk.get(), loops, -1);
  } else if (sound.music) {
    mixer().playMusic(sound.music.get(), loops < 0 ? -1 : loops + 1);
  }
}

// The channels whose sound waited for its decoding: their end counts from
// when they were asked to play.
void startWaiting(EngineAudio& a) {
  for (int ch = 1; ch <= kStreamChannel; ++ch) {
    Playing& p = a.channels[ch];
    if (!p.active || !p.waiting) continue;
    if (p.sound->pending) decode(*p.sound);
    p.waiting = false;
    p.endMs = endOf(*p.sound, p.startMs, p.loops, p.duration);
    startOnMixer(ch, *p.sound, p.loops);
  }
}

// A free channel; when all are busy, the one that would end first is
// stopped (its completion reports false) so that a new sound always plays.
int freeChunkChannel(EngineAudio& a) {
  int soonest = 1;
  for (int ch = 1; ch <= kChunkChannels; ++ch) {
    if (!a.channels[ch].active) return ch;
    if (a.channels[ch].endMs < a.channels[soonest].endMs) soonest = ch;
  }
  finish(soonest, false);
  return a.channels[soonest].active ? 0 : soonest;
}

}  // namespace

SoundPtr loadSound(const std::string& path) { return load(path, false); }

SoundPtr loadSoundAfterFirstFrame(const std::string& path) {
  EngineAudio* a = current();
  if (!a || a->frameShown) return load(path, false);
  auto sound = std::make_shared<Sound>();
  sound->path = path;
  sound->pending = true;
  device().pending.push_back(sound);
  return sound;
}
SoundPtr loadStream(const std::string& path) { return load(path, true); }

int play(const SoundPtr& sound, PlayOptions options) {
  EngineAudio* state = current();
  if (!sound || !state) return 0;
  EngineAudio& a = *state;
  a.log.push_back(sound->path);
  int channel = sound->stream ? kStreamChannel : freeChunkChannel(a);
  if (channel == 0) return 0;  // a completion refilled the freed channel at once
  if (channel == kStreamChannel) finish(kStreamChannel, false);  // one stream at a time

  const double now = runtime::getTimer();
  if (sound->pending && a.frameShown) decode(*sound);
  Playing& p = a.channels[channel];
  p.active = true;
  p.sound = sound;
  p.onComplete = std::move(options.onComplete);
  p.startMs = now;
  p.loops = options.loops;
  p.duration = options.duration;
  p.waiting = sound->pending;
  if (p.waiting) {
    p.endMs = std::numeric_limits<double>::infinity();  // known once decoded
  } else {
    p.endMs = endOf(*sound, now, options.loops, options.duration);
    startOnMixer(channel, *sound, options.loops);
  }
  return channel;
}

void stop(int channel) {
  if (!current()) return;
  if (channel == 0) {
    for (int ch = 1; ch <= kStreamChannel; ++ch) finish(ch, false);
    return;
  }
  if (channel >= 1 && channel <= kStreamChannel) finish(channel, false);
}

bool isPlaying(int channel) {
  if (channel < 1 || channel > kStreamChannel) return false;
  const EngineAudio* a = current();
  return a && a->channels[channel].active;
}

void setVolume(float volume) {
  EngineAudio* a = current();
  if (!a) return;
  a->volume = std::clamp(volume, 0.0f, 1.0f);
  applyVolume(a->volume);
}

float getVolume() {
  const EngineAudio* a = current();
  return a ? a->volume : 1.0f;
}

SoundPtr newEventSound(const std::string& path) { return loadSound(path); }
void playEventSound(const SoundPtr& sound) { play(sound); }

const std::vector<std::string>& playLog() {
  static const std::vector<std::string> kNone;
  const EngineAudio* a = current();
  return a ? a->log : kNone;
}
void clearPlayLog() {
  if (EngineAudio* a = current()) a->log.clear();
}

namespace internal {
bool deviceOpen() { return device().open; }
double lengthMs(const SoundPtr& sound) {
  if (sound && sound->pending) decode(*sound);
  return sound ? sound->lengthMs : 0;
}
bool isSilent(const SoundPtr& sound) {
  if (sound && sound->pending) decode(*sound);
  return !sound || !device().open || (!sound->chunk && !sound->music);
}
bool isPending(const SoundPtr& sound) { return sound && sound->pending; }
}  // namespace internal

}  // namespace engine::audio
