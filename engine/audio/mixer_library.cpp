#include "engine/audio/mixer_library.h"

#include <dlfcn.h>

#include <string>

namespace engine::audio {
namespace {

template <class F>
bool bind(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(::dlsym(handle, name));
  return out != nullptr;
}

}  // namespace

const MixerLibrary* mixerLibrary(const char** why) {
  static MixerLibrary lib{};
  static const MixerLibrary* opened = nullptr;
  static std::string failure;
  static bool tried = false;  // the game thread alone plays sounds
  if (!tried) {
    tried = true;
    void* handle = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* error = ::dlerror();
      failure = std::string("SDL_mixer could not be opened: ") + (error ? error : "unknown");
    } else if (bind(handle, "Mix_Init", lib.init) && bind(handle, "Mix_OpenAudio", lib.openAudio) &&
               bind(handle, "Mix_AllocateChannels", lib.allocateChannels) &&
               bind(handle, "Mix_QuerySpec", lib.querySpec) && bind(handle, "Mix_LoadWAV_RW", lib.loadWavRw) &&
               bind(handle, "Mix_LoadMUS", lib.loadMus) && bind(handle, "Mix_MusicDuration", lib.musicDuration) &&
               bind(handle, "Mix_FreeChunk", lib.freeChunk) && bind(handle, "Mix_FreeMusic", lib.freeMusic) &&
               bind(handle, "Mix_PlayChannelTimed", lib.playChannelTimed) &&
               bind(handle, "Mix_PlayMusic", lib.playMusic) && bind(handle, "Mix_HaltChannel", lib.haltChannel) &&
               bind(handle, "Mix_HaltMusic", lib.haltMusic) && bind(handle, "Mix_MasterVolume", lib.masterVolume) &&
               bind(handle, "Mix_VolumeMusic", lib.volumeMusic)) {
      opened = &lib;  // kept open for the rest of the run: sounds may outlive any engine
    } else {
      failure = "the SDL_mixer found lacks a function the engine uses";
      ::dlclose(handle);
    }
  }
  if (why) *why = failure.c_str();
  return opened;
}

}  // namespace engine::audio
