/*
 * Loads SDL_mixer at run time and binds its functions into one static table, handed out only when
 * every binding succeeded.
 */
#include "engine/audio/mixer_library.h"

#include <dlfcn.h>

#include <string>

#include "engine/platform/shared_library.h"

namespace engine::audio {

using platform::bindSymbol;

// The first call does the work and later calls return its stored outcome, so a failed load is not
// tried again.
const MixerLibrary* mixerLibrary(const char** why) {
  static MixerLibrary lib{};
  static const MixerLibrary* opened = nullptr;
  static std::string failure;
  static bool tried = false;  // the game thread alone plays sounds
  if (!tried) {
    tried = true;
    void* handle = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // dlerror may return null, and a later dl call can overwrite its text, hence the copy into
      // `failure`.
      const char* error = ::dlerror();
      failure = std::string("SDL_mixer could not be opened: ") + (error ? error : "unknown");
    } else if (bindSymbol(handle, "Mix_Init", lib.init) && bindSymbol(handle, "Mix_OpenAudio", lib.openAudio) &&
               bindSymbol(handle, "Mix_AllocateChannels", lib.allocateChannels) &&
               bindSymbol(handle, "Mix_QuerySpec", lib.querySpec) && bindSymbol(handle, "Mix_LoadWAV_RW", lib.loadWavRw) &&
               bindSymbol(handle, "Mix_LoadMUS", lib.loadMus) && bindSymbol(handle, "Mix_MusicDuration", lib.musicDuration) &&
               bindSymbol(handle, "Mix_FreeChunk", lib.freeChunk) && bindSymbol(handle, "Mix_FreeMusic", lib.freeMusic) &&
               bindSymbol(handle, "Mix_PlayChannelTimed", lib.playChannelTimed) &&
               bindSymbol(handle, "Mix_PlayMusic", lib.playMusic) && bindSymbol(handle, "Mix_HaltChannel", lib.haltChannel) &&
               bindSymbol(handle, "Mix_HaltMusic", lib.haltMusic) && bindSymbol(handle, "Mix_MasterVolume", lib.masterVolume) &&
               bindSymbol(handle, "Mix_VolumeMusic", lib.volumeMusic)) {
      // Reached only when the whole && chain held; a chain that stops midway leaves `lib` partly
      // filled, but `opened` stays null.
      opened = &lib;  // kept open for the rest of the run: sounds may outlive any engine
    } else {
      failure = "the SDL_mixer found lacks a function the engine uses";
      ::dlclose(handle);
    }
  }
  // Points into a static string that later calls leave unchanged. It is set after a success too,
  // so test the returned pointer, not `why`.
  if (why) *why = failure.c_str();
  return opened;
}

}  // namespace engine::audio
