#pragma once
// The evolution scene's times and steps, which its tests and benchmark read.
namespace battle::evolution {

// Times count from the moment the pet reaches the centre.
inline constexpr double kMoveToCentreMs = 100;
inline constexpr double kBaseMs = 6500;  // B
inline constexpr double kSongAtMs = 1;
inline constexpr double kStreamStartMs = 1000;
inline constexpr double kStreamStopMs = kBaseMs + 3000;
inline constexpr double kNewFormAtMs = kBaseMs - 200;
inline constexpr double kFlickerStopMs = kBaseMs + 5300;
inline constexpr double kBeamAtMs = kBaseMs + 5400;

// The flicker's first interval, its step down and its floor.
inline constexpr double kFlickerFirstMs = 500, kFlickerStepMs = 40, kFlickerFloorMs = 50;
// The particle stream: first interval, its step down and floor; the speed-up
// per particle and its ceiling.
inline constexpr double kStreamFirstMs = 100, kStreamStepMs = 1, kStreamFloorMs = 20;
inline constexpr int kSpeedUpStep = 5, kSpeedUpMax = 800;

// The beam: its first width, and its growth per 1/30 s.
inline constexpr float kBeamFirstWidth = 25, kBeamGrowthPerTick = 70;
inline constexpr double kBeamTickMs = 1000.0 / 30.0;
// The beam's fade, the pause after it, the cover's fade, and the end of the
// final phase.
inline constexpr double kBeamFadeMs = 2000, kBeforeFinalMs = 2000, kCoverFadeMs = 2000, kFinalToEndMs = 2000;

inline constexpr const char* kSong = "sounds/voxavolveSong.mp3";

}  // namespace battle::evolution
