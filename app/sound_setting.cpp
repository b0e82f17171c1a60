/*
 * Holds the sound switch and the button beep. readPlatformNameAtLoad has to run before
 * loadBeepSound, since loading and playing both choose between event and ordinary audio by that
 * stored name and must agree.
 */
#include "app/sound_setting.h"

#include "engine/platform/platform.h"

namespace app {
namespace {

bool beepIsEventSound() { return platformNameAtLoad == "Android"; }

}  // namespace

bool soundOn = true;
std::string platformNameAtLoad;
engine::audio::SoundPtr beepSound;

void readPlatformNameAtLoad() { platformNameAtLoad = engine::platform::platformName(); }

// The type test comes first because get<bool>() throws on a non-boolean.
bool soundSettingIsOn(const save::Value& stored) { return stored.is_boolean() && stored.get<bool>(); }

void copySoundSetting() { soundOn = soundSettingIsOn(save::getSaveArray("sound")); }

void loadBeepSound() {
  beepSound = beepIsEventSound() ? engine::audio::newEventSound(kBeepSoundPath)
                                 : engine::audio::loadSoundAfterFirstFrame(kBeepSoundPath);
}

void playBeep() {
  // beepSound is null until loadBeepSound runs, so an earlier beep is dropped.
  if (!soundOn || !beepSound) return;
  if (beepIsEventSound()) {
    engine::audio::playEventSound(beepSound);
  } else {
    engine::audio::play(beepSound);
  }
}

}  // namespace app
