#pragma once
// The light flash that covers a change of screen: a white glow fades in over
// the whole content area, the screen underneath changes while it is opaque,
// and it fades out again.
//
//   0 ms       "MISCimages/voxavolveLight.png" (329 x 329) centred on the
//              content area at scale 6.1, fully transparent
//   0-1000     fades in while its scale goes to 6
//   1000       onOpaque runs (the screen changes), then the flash comes to
//              the front
//   +holdMs    fades out over 1000 ms
//   end        the flash is removed, then onFaded runs
//
// Used by the starter choice, the slot switch and the colour choices.
#include <functional>
#include <memory>

#include "engine/display/image.h"

namespace app {

inline constexpr const char* kLightFlashImage = "MISCimages/voxavolveLight.png";
inline constexpr float kLightFlashSize = 329;
inline constexpr float kLightFlashStartScale = 6.1f;
inline constexpr float kLightFlashScale = 6;
inline constexpr double kLightFlashFadeMs = 1000;
inline constexpr const char* kLightFlashName = "lightFlash";

struct LightFlashOptions {
  std::function<void()> onOpaque{};  // the screen underneath changes here
  double holdMs = 0;                 // opaque pause before the fade-out
  std::function<void()> onFaded{};   // after the flash is gone
};

// Starts a flash on the stage and returns it (the display tree owns it until
// it removes itself).
std::shared_ptr<engine::Image> playLightFlash(LightFlashOptions options);

}  // namespace app
