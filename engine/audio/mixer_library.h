#pragma once
// SDL_mixer, opened when the first sound is decoded rather than at the
// program's start: it brings a chain of codec and synthesiser libraries that
// cost milliseconds to load, and the first frame plays nothing. Without the
// library there is no device and every sound is silent.
#include <SDL.h>
#include <SDL_mixer.h>

namespace engine::audio {

struct MixerLibrary {
  int (*init)(int flags);
  int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize);
  int (*allocateChannels)(int count);
  int (*querySpec)(int* frequency, Uint16* format, int* channels);
  Mix_Chunk* (*loadWavRw)(SDL_RWops* source, int freeSource);
  Mix_Music* (*loadMus)(const char* file);
  double (*musicDuration)(Mix_Music* music);
  void (*freeChunk)(Mix_Chunk* chunk);
  void (*freeMusic)(Mix_Music* music);
  int (*playChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int (*playMusic)(Mix_Music* music, int loops);
  int (*haltChannel)(int channel);
  int (*haltMusic)();
  int (*masterVolume)(int volume);
  int (*volumeMusic)(int volume);
};

// The library, opened once; null when it cannot be opened or lacks a
// function (the reason in `why`).
const MixerLibrary* mixerLibrary(const char** why);

}  // namespace engine::audio
