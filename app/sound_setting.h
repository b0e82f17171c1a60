#pragma once
// The sound setting and the button beep. Nearly every button beeps when a
// touch begins on it, and only while the sound setting is on.
#include <string>

#include "engine/audio/audio.h"
#include "save/save_stores.h"

namespace app {

// The sound setting in memory. True from load until the main record's
// "sound" is copied into it; the settings' sound switch changes it together
// with "sound" afterwards.
extern bool soundOn;

// The platform name as read once at load; "Android" selects the event-sound
// form of the beep.
extern std::string platformNameAtLoad;

// "sounds/beep.mp3", loaded once at load.
inline constexpr const char* kBeepSoundPath = "sounds/beep.mp3";
extern engine::audio::SoundPtr beepSound;

// Reads platformNameAtLoad from the platform.
void readPlatformNameAtLoad();

// The stored sound setting counts as on only when it is exactly true (not
// the text "true", not 1).
bool soundSettingIsOn(const save::Value& stored);

// Copies the main record's "sound" into soundOn.
void copySoundSetting();

// Loads beepSound: as an event sound on Android, as an ordinary loaded
// sound elsewhere.
void loadBeepSound();

// Plays beepSound once while soundOn is true; otherwise does nothing.
void playBeep();

}  // namespace app
