#pragma once
// Audio through SDL_mixer. Without an audio device everything here is silent
// and nothing fails.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class Sound;  // a decoded sound or an opened stream
using SoundPtr = std::shared_ptr<Sound>;

// Paths are relative to the asset folder. A file that cannot be loaded gives
// a silent sound (and one console line), never null.
SoundPtr loadSound(const std::string& path);
SoundPtr loadStream(const std::string& path);
// As loadSound, but before the engine has drawn its first frame the decoding
// (and the opening of the device) waits until that frame is shown, so that
// they do not hold it back. A sound played meanwhile counts its time from
// the play, as any other, and is heard from the next frame on.
SoundPtr loadSoundAfterFirstFrame(const std::string& path);

struct PlayOptions {
  int loops = 0;          // extra passes; -1 = forever
  double duration = 0;    // ms after which it is cut off; 0 = no cap
  // Called once when the sound ends or is cut off (completed = false when it
  // was stopped early by stop()).
  std::function<void(bool completed)> onComplete;
};

// Returns the channel it plays on (1-based), or 0 when nothing plays.
int play(const SoundPtr& sound, PlayOptions options = {});
void stop(int channel = 0);  // 0 stops all
bool isPlaying(int channel);

void setVolume(float volume);  // master volume 0..1
float getVolume();

// A short event sound (the device's sound effects); the same mixer here.
SoundPtr newEventSound(const std::string& path);
void playEventSound(const SoundPtr& sound);

// What was asked to play, for tests: the paths in order.
const std::vector<std::string>& playLog();
void clearPlayLog();

}  // namespace engine::audio
