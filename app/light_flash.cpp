/*
 * Takes a glow through fade-in, hold and fade-out by chaining callbacks that each keep the image
 * alive with a shared pointer. The caller's onFaded is moved along from stage to stage. If the
 * image is removed on the way, the chain stops and onFaded does not run.
 */
#include "app/light_flash.h"

#include <utility>

#include "engine/anim/transition.h"
#include "engine/display/display.h"
#include "engine/time/timer.h"

namespace app {
namespace {

// The flash's own transitions end with it: removing it cancels them, so
// their callbacks never run on a flash that is gone.
void fadeOut(const std::shared_ptr<engine::Image>& flash, std::function<void()> onFaded) {
  // The flash may have been removed during the hold, before the timer got here.
  if (flash->isRemoved()) return;
  engine::transition::to(flash, {.time = kLightFlashFadeMs, .alpha = 0.0f, .onComplete = [flash, onFaded = std::move(onFaded)] {
                                   engine::display::remove(flash);
                                   if (onFaded) onFaded();
                                 }});
}

}  // namespace

std::shared_ptr<engine::Image> playLightFlash(LightFlashOptions options) {
  namespace display = engine::display;
  auto flash = display::newImageRect(nullptr, kLightFlashImage, kLightFlashSize, kLightFlashSize);
  flash->name = kLightFlashName;
  flash->x = display::contentCenterX();
  flash->y = display::contentCenterY();
  flash->xScale = flash->yScale = kLightFlashStartScale;
  flash->alpha = 0;

  engine::transition::to(
      flash, {.time = kLightFlashFadeMs,
              .alpha = 1.0f,
              .xScale = kLightFlashScale,
              .yScale = kLightFlashScale,
              .onComplete = [flash, options = std::move(options)]() mutable {
                if (options.onOpaque) options.onOpaque();
                // Tested after onOpaque, since changing the screen may have removed the flash too.
                if (flash->isRemoved()) return;
                // Objects that onOpaque has just created could otherwise lie above the flash and
                // show before it fades.
                flash->toFront();
                // A hold of zero or less starts the fade-out directly, without a timer.
                if (options.holdMs > 0) {
                  engine::timer::after(options.holdMs, [flash, onFaded = std::move(options.onFaded)]() mutable {
                    fadeOut(flash, std::move(onFaded));
                  });
                } else {
                  fadeOut(flash, std::move(options.onFaded));
                }
              }});
  return flash;
}

}  // namespace app
