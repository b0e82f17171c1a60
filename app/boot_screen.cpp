#include "app/boot_screen.h"

#include <string>

#include "app/launch.h"
#include "engine/anim/transition.h"
#include "engine/audio/audio.h"
#include "engine/display/display.h"
#include "engine/input/events.h"
#include "engine/time/timer.h"
#include "save/typed_readers.h"

namespace app {
namespace {

using engine::ObjectPtr;

// The logos and the title; bootBackground is kept apart because it stays.
struct BootObjects {
  std::shared_ptr<engine::Image> logo1;
  std::shared_ptr<engine::Image> logo2;
  std::shared_ptr<engine::Text> title;
  double startedMs = 0;
};

BootObjects& boot() {
  static BootObjects objects;
  return objects;
}

void playBootSound() {
  const bool emptySlot = save::currentSpecies() == "nothing";
  engine::audio::PlayOptions options;
  options.onComplete = [](bool) { lowerMasterVolume(); };
  if (emptySlot) options.duration = kBootSoundCutMs;
  // Decoded once the first frame is shown (a long sound holds it back by
  // milliseconds); its time runs from now all the same.
  engine::audio::play(
      engine::audio::loadSoundAfterFirstFrame(emptySlot ? kBootSoundEmptySlot : kBootSoundStoredPet),
      std::move(options));
}

void makeBootObjects() {
  namespace display = engine::display;
  // Scaled by 1.5 this spans 960 x 1440 units, from x -160 to 800 and from y -240 to 1200.
  bootBackground = display::newRect(nullptr, 320, 480, 640, 960);
  bootBackground->xScale = bootBackground->yScale = 1.5f;
  bootBackground->setFillColor(engine::Fill::gradient({0, 95.0f / 255, 203.0f / 255, 1},
                                                      {0, 55.0f / 255, 184.0f / 255, 1},
                                                      engine::GradientDirection::Down));
  bootBackground->name = "bootBackground";

  BootObjects& b = boot();
  b.logo1 = display::newImage(nullptr, "MISCimages/t1.png", 320, 320);
  b.logo1->name = "bootLogo1";
  b.logo2 = display::newImage(nullptr, "MISCimages/t2.png", 320, 370);
  b.logo2->name = "bootLogo2";
  b.title = display::newText({
      .text = "VOXA-R9",
      .x = 320,
      .y = 676,
      .font = engine::Font::pixel(),
      .fontSize = 48,
      .align = engine::TextAlign::Center,
  });
  b.title->xScale = b.title->yScale = 1.1f;
  b.title->name = "bootTitle";
  // The backdrop is left out of this list, so it shows at once while the others wait for their
  // fades.
  for (const ObjectPtr& o : {ObjectPtr(b.logo1), ObjectPtr(b.logo2), ObjectPtr(b.title)}) o->alpha = 0;
}

// Fades one boot object out and removes it when the fade ends.
template <class T>
void fadeOutAndRemove(std::shared_ptr<T>& object) {
  if (!object) return;
  // The callback captures a copy of the pointer, because the reset below clears the caller's own.
  engine::transition::to(object, {.time = kBootFadeOutMs, .alpha = 0.0f, .onComplete = [object] {
                                    engine::display::remove(object);
                                  }});
  object.reset();  // the fade holds it until it removes it
}

// The fades only start here; launchApp runs in the same call, while the logos and the title are
// still visible.
void handOver() {
  BootObjects& b = boot();
  fadeOutAndRemove(b.title);
  fadeOutAndRemove(b.logo1);
  fadeOutAndRemove(b.logo2);
  launchApp();
}

void holdThenHandOver() {
  // The pause is 250 ms on paper; counting it from the boot's start keeps
  // the hand-over at 1200 ms even though each fade ends on a frame boundary.
  const double elapsed = engine::runtime::getTimer() - boot().startedMs;
  // The three fades add up to 950 ms. If the last one ends at 965, the wait is 235; if it ends at
  // 1210, the wait is -10 and the hand-over happens at once.
  const double wait = kBootHandOverMs - elapsed;
  if (wait <= 0) {
    handOver();
  } else {
    engine::timer::after(wait, handOver);
  }
}

void fadeInTitle() {
  engine::transition::to(boot().title, {.time = kTitleFadeMs, .alpha = 1.0f, .onComplete = holdThenHandOver});
}

void fadeInLogo2() {
  engine::transition::to(boot().logo2, {.time = kLogo2FadeMs, .alpha = 1.0f, .onComplete = fadeInTitle});
}

}  // namespace

std::shared_ptr<engine::Rect> bootBackground;

void removeBootBackground() { engine::display::removeAndReset(bootBackground); }

void lowerMasterVolume() { engine::audio::setVolume(kQuietVolume); }

void runBootScreen() {
  // The static outlives a single call, so this drops pointers left by an earlier one.
  boot() = BootObjects{};
  // Read before the sound is loaded and the objects are made, so time that passes there counts
  // towards the 1200 ms.
  boot().startedMs = engine::runtime::getTimer();
  engine::audio::setVolume(kBootVolume);
  playBootSound();
  makeBootObjects();
  engine::transition::to(boot().logo1, {.time = kLogo1FadeMs, .alpha = 1.0f, .onComplete = fadeInLogo2});
}

}  // namespace app
