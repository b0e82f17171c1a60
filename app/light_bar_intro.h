#pragma once
// The light-bar intro of the first run: twenty bars rise from the bottom of
// the screen one after another, shrink, sink back and fade. It counts frames,
// not milliseconds: bar k starts moving on frame 6 x (k - 1), every bar
// fades on its 158th frame, and the last one fades on frame 271. A touch that
// ends anywhere skips it. Either way the starter screen opens.
namespace app {

inline constexpr int kLightBarCount = 20;
inline constexpr const char* kLightBarImage = "MISCimages/lightBar.png";
inline constexpr float kLightBarWidth = 594;
inline constexpr float kLightBarHeight = 104;
// Frames an intro that nobody skips lasts.
inline constexpr int kLightBarIntroFrames = 271;

// Starts the intro over bootBackground. Does nothing while one is running.
void playLightBarIntro();

// True from playLightBarIntro until the intro ends or is skipped.
bool lightBarIntroRunning();

}  // namespace app
