#pragma once
// Engine-internal side of audio: the device state and a sound's length.
#include "engine/audio/audio.h"

namespace engine::audio::internal {

// True once a mixer device is open (false: everything is silent).
bool deviceOpen();
// The length of one pass in ms, as computed at load (0 when unknown); a
// sound still waiting to be decoded is decoded first.
double lengthMs(const SoundPtr& sound);
bool isSilent(const SoundPtr& sound);  // could not be loaded, or no device
// Loaded for after the first frame and not decoded yet.
bool isPending(const SoundPtr& sound);

}  // namespace engine::audio::internal
