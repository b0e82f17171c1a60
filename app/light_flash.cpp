#include "app/light_flash.h"

#include <utility>

#include "engine/anim/transition.h"
#include "engine/display/display.h"
#include "engine/time/timer.h"

namespace app {
namespace {

void fadeOut(const std::weak_ptr<engine::Image>& weak, std::function<void()> onFaded) {
  auto flash = weak.lock();
  if (!flash || flash->isRemoved()) return;
  engine::transition::to(flash, {.time = kLightFlashFadeMs,
                                 .alpha = 0.0f,
                                 .onComplete = [weak, onFaded = std::move(onFaded)] {
                                   engine::display::remove(weak.lock());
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

  std::weak_ptr<engine::Image> weak = flash;
  engine::transition::to(
      flash, {.time = kLightFlashFadeMs,
              .alpha = 1.0f,
              .xScale = kLightFlashScale,
              .yScale = kLightFlashScale,
              .onComplete = [weak, options = std::move(options)]() mutable {
                if (options.onOpaque) options.onOpaque();
                auto flash = weak.lock();
                if (!flash || flash->isRemoved()) return;
                flash->toFront();
                if (options.holdMs > 0) {
                  engine::timer::after(options.holdMs, [weak, onFaded = std::move(options.onFaded)]() mutable {
                    fadeOut(weak, std::move(onFaded));
                  });
                } else {
                  fadeOut(weak, std::move(options.onFaded));
                }
              }});
  return flash;
}

}  // namespace app
