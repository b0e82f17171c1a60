/*
 * Plays the scene in which the pet changes into its next form, as a chain of timers, transitions
 * and a frame listener on one scope. voxavolve changes the species at once and moves the pet to
 * the centre; only then does startTimeline set the particles, the silhouette flicker and the
 * widening beam going. The beam hides the swap to the new sprite, and its fade leads to
 * finalPhase, which closes the scope and, unless told not to, calls fightFinished. endVoxavolve
 * cuts the scene short and makes up whatever lasting changes were still due.
 */
#include "battle/evolution.h"

#include <algorithm>
#include <memory>

#include "battle/evolution_timeline.h"
#include "battle/fight_finished.h"
#include "battle/growth.h"
#include "battle/silhouettes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine_context.h"
#include "engine/display/display.h"
#include "engine/platform/platform.h"
#include "engine/scene/scope.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/next_forms.h"
#include "species/sprite_builders.h"

namespace battle {
namespace {

using namespace evolution;
namespace display = engine::display;
using engine::transition::Easing;

// The scene plays on the pet screen, in a child of its scope: a teardown of
// the pet screen closes it with everything it started.
engine::Scope& runningScene() {
  static engine::Scope scene;
  return scene;
}

// The callbacks capture a shared pointer to the scene, which keeps it alive between steps;
// runningSceneRecord holds it only weakly.
struct EvolutionScene : std::enable_shared_from_this<EvolutionScene> {
  engine::Scope scope;
  bool noFightFinished = false;
  bool newFormShown = false;
  int songChannel = 0;
  std::shared_ptr<engine::Rect> cover{};
  std::shared_ptr<engine::Group> oldSilhouette{}, newSilhouette{};
  // The particle stream.
  bool streaming = false;
  double streamInterval = kStreamFirstMs;
  // Milliseconds taken off both ends of a particle's random travel time; it grows with each tick
  // up to kSpeedUpMax.
  int speedUp = 0;
  // The flicker.
  bool flickering = false;
  double flickerInterval = kFlickerFirstMs;
  engine::timer::Handle nextToggle{};
  // The beam.
  std::shared_ptr<engine::Rect> beam{};
  engine::ListenerId beamStep = 0;
  std::uint64_t beamFirstFrame = 0;

  void startTimeline();
  void particleTick();
  void spawnParticle();
  void showNewForm();
  void flickerToggle();
  void stopFlicker();
  void openBeam();
  void widenBeam(const engine::FrameEvent& event);
  void finalPhase();
};

// The scene in force, for endVoxavolve.
std::weak_ptr<EvolutionScene>& runningSceneRecord() {
  static std::weak_ptr<EvolutionScene> scene;
  return scene;
}

float centreX() { return display::contentWidth() / 2; }
float centreY() { return display::contentHeight() / 2; }

// All delays count from this one call, so only the constants keep the steps in order. showNewForm
// has to come before the first toggle, at kBaseMs plus kFlickerFirstMs, because flickerToggle uses
// newSilhouette unchecked.
void EvolutionScene::startTimeline() {
  auto self = shared_from_this();
  scope.after(kSongAtMs, [self] {
    // The song ignores the sound setting.
    self->songChannel = engine::audio::play(engine::audio::loadStream(kSong));
  });
  scope.transitionTo(oldSilhouette, {.time = kBaseMs, .alpha = 1.f, .easing = Easing::InSine});
  scope.after(kStreamStartMs, [self] {
    self->streaming = true;
    self->scope.after(self->streamInterval, [self] { self->particleTick(); });
  });
  // This only stops the re-arming: a tick already waiting still fires and adds one last particle.
  scope.after(kStreamStopMs, [self] { self->streaming = false; });
  scope.after(kNewFormAtMs, [self] { self->showNewForm(); });
  scope.after(kBaseMs, [self] {
    if (pet::petSprite) pet::petSprite->alpha = 0;
    self->flickering = true;
    self->nextToggle = self->scope.after(self->flickerInterval, [self] { self->flickerToggle(); });
  });
  scope.after(kFlickerStopMs, [self] { self->stopFlicker(); });
  scope.after(kBeamAtMs, [self] { self->openBeam(); });
}

// One firing of the stream: the next timer first (at the interval in force),
// then the speed-up, the particle, and a shorter interval.
void EvolutionScene::particleTick() {
  // Because the timer is armed before the interval shrinks, the first two gaps are both
  // kStreamFirstMs and the third is the first that can be shorter.
  auto self = shared_from_this();
  if (streaming) scope.after(streamInterval, [self] { self->particleTick(); });
  speedUp = std::min(kSpeedUpMax, speedUp + kSpeedUpStep);
  spawnParticle();
  streamInterval = std::max(kStreamFloorMs, streamInterval - kStreamStepMs);
}

void EvolutionScene::spawnParticle() {
  using engine::platform::randomInt;
  const int side = randomInt(10, 40);
  const int x = randomInt(1, 640), y = randomInt(1, 1152);
  // With speedUp at 300 the draw is 700 to 1200 ms. kSpeedUpMax has to stay below 1000, or the
  // lower bound would reach zero.
  const int time = randomInt(1000 - speedUp, 1500 - speedUp);
  auto particle = scope.own(display::newRect(nullptr, static_cast<float>(x), static_cast<float>(y),
                                             static_cast<float>(side), static_cast<float>(side)));
  particle->name = "evolutionParticle";
  particle->setFillColor(1, 1, 1);
  const float toX = pet::petSprite ? pet::petSprite->x : centreX();
  const float toY = pet::petSprite ? pet::petSprite->y : centreY();
  std::weak_ptr<engine::Rect> weak = particle;
  scope.transitionTo(particle, {.time = static_cast<double>(time),
                                .x = toX,
                                .y = toY,
                                .alpha = 0.1f,
                                .easing = Easing::InSine,
                                .onComplete = [weak] { display::remove(weak.lock()); }});
}

// Shortly before the flicker: happiness 6, the new form's sprite (hidden, at
// the centre, paused on its first standing frame), its stats and silhouette.
void EvolutionScene::showNewForm() {
  newFormShown = true;
  setCurrentSlotNumber(save::happinessKeys, 6);
  // voxavolve has already called setNewZindle, so this key is the new form's.
  const std::string key = save::currentSpecies();
  const float scale = pet::scaleForSpecies(key);
  display::remove(pet::petSprite);
  auto sprite = species::newCurrentPetSprite(centreX(), pet::homeYFor(key), scale, scale);
  sprite->name = "petSprite";
  sprite->setSequence("standing");
  sprite->pause();
  sprite->setFrame(1);
  sprite->x = centreX();
  sprite->y = centreY();
  sprite->alpha = 0;
  pet::petSprite = sprite;
  recomputeStats();
  newSilhouette = scope.own(battle::newSilhouette(key));
  newSilhouette->name = "newSilhouette";
  newSilhouette->alpha = 0;
}

// Alpha is only ever set to exactly 0 or 1 here, so comparing with 0 tells which silhouette is
// showing; the first toggle shows the new one.
void EvolutionScene::flickerToggle() {
  if (!flickering) return;
  const bool showNew = newSilhouette->alpha == 0;
  newSilhouette->alpha = showNew ? 1.f : 0.f;
  oldSilhouette->alpha = showNew ? 0.f : 1.f;
  // Shortened before the timer is armed, unlike the particle stream, so the second gap is already
  // kFlickerFirstMs less kFlickerStepMs, or the floor if that is higher.
  flickerInterval = std::max(kFlickerFloorMs, flickerInterval - kFlickerStepMs);
  auto self = shared_from_this();
  nextToggle = scope.after(flickerInterval, [self] { self->flickerToggle(); });
}

// Ends on the new form whichever silhouette was showing. With the flag down, a toggle that still
// fires returns without arming another.
void EvolutionScene::stopFlicker() {
  flickering = false;
  engine::timer::cancel(nextToggle);
  if (newSilhouette) newSilhouette->alpha = 1;
  oldSilhouette->alpha = 0;
}

// A white beam from the top edge at the centre, 25 wide and reaching below
// the bottom; it widens on every later frame until it spans the screen.
void EvolutionScene::openBeam() {
  beam = scope.own(display::newRect(nullptr, centreX(), 0, kBeamFirstWidth, display::contentHeight() * 2));
  beam->name = "evolutionBeam";
  beam->anchorY = 0;
  beam->setFillColor(1, 1, 1);
  beamFirstFrame = engine::EngineContext::current().frameCount();
  auto self = shared_from_this();
  beamStep = scope.onEnterFrame([self](const engine::FrameEvent& event) { self->widenBeam(event); });
}

void EvolutionScene::widenBeam(const engine::FrameEvent& event) {
  // Its first frame shows it at its first width.
  if (event.frame == beamFirstFrame) return;
  // Growth follows elapsed time, not the number of frames: a frame lasting two kBeamTickMs adds
  // twice kBeamGrowthPerTick.
  const double width = beam->width() + kBeamGrowthPerTick * event.deltaMs / kBeamTickMs;
  beam->setWidth(static_cast<float>(width));
  beam->toFront();
  if (width <= display::contentWidth()) return;
  // The beam now covers the full width, so the silhouettes can give way to the sprite unseen. The
  // listener has to go, since another call would start a second fade.
  scope.removeListener(beamStep);
  oldSilhouette->isVisible = false;
  if (newSilhouette) newSilhouette->isVisible = false;
  if (pet::petSprite) pet::petSprite->alpha = 1;
  auto self = shared_from_this();
  std::weak_ptr<engine::Rect> weak = beam;
  scope.transitionTo(beam, {.time = kBeamFadeMs, .alpha = 0.f, .easing = Easing::InSine, .onComplete = [self, weak] {
                              display::remove(weak.lock());
                              self->scope.after(kBeforeFinalMs, [self] { self->finalPhase(); });
                            }});
}

// Sets the new sprite moving again after showNewForm paused it, and fades the cover. The
// background is recentred only when no fightFinished call will follow.
void EvolutionScene::finalPhase() {
  if (pet::petSprite) pet::petSprite->play();
  scope.transitionTo(cover, {.time = kCoverFadeMs, .alpha = 0.f});
  if (noFightFinished) {
    if (const auto& background = pet::build().backgroundImage) {
      background->x = centreX();
      background->y = centreY();
    }
  }
  auto self = shared_from_this();
  scope.after(kFinalToEndMs, [self] {
    isVOXAVOLVING = false;
    // The cover has faded out: closing the scene removes it and both
    // silhouettes, and nothing of the scene is left behind.
    self->scope.close();
    if (!self->noFightFinished) fightFinished();
  });
}

}  // namespace

// The target is ignored: the next form is whatever setNewZindle makes current.
void voxavolve(std::optional<std::string_view> /*target*/, bool noFightFinished) {
  auto& build = pet::build();
  // One scene at a time: a second call replaces the first.
  runningScene().close();
  auto scene = std::make_shared<EvolutionScene>();
  scene->scope = runningScene() = pet::screenScope().child();
  runningSceneRecord() = scene;
  scene->noFightFinished = noFightFinished;

  isVOXAVOLVING = true;
  build.isBusy = true;

  scene->cover = scene->scope.own(display::newRect(nullptr, centreX(), centreY(), 2000, 2000));
  scene->cover->name = "evolutionCover";
  scene->cover->setFillColor(0, 0, 0);

  if (pet::petSprite) {
    pet::petSprite->alpha = 1;
    pet::petSprite->pause();
    pet::petSprite->setFrame(1);
  }
  // Has to be built before setNewZindle, while currentSpecies still gives the old form.
  scene->oldSilhouette = scene->scope.own(newSilhouette(save::currentSpecies()));
  scene->oldSilhouette->name = "oldSilhouette";
  scene->oldSilhouette->alpha = 0;

  species::setNewZindle();

  // The timeline starts on arrival, so its times count from the end of the move; without a sprite,
  // a timer of the same length takes the move's place.
  if (pet::petSprite) {
    scene->scope.transitionTo(pet::petSprite, {.time = kMoveToCentreMs,
                                               .x = centreX(),
                                               .y = centreY(),
                                               .onComplete = [scene] { scene->startTimeline(); }});
  } else {
    scene->scope.after(kMoveToCentreMs, [scene] { scene->startTimeline(); });
  }
}

// Does nothing once the scene's scope has closed, so a late or repeated call changes nothing. An
// early end does not call fightFinished.
void endVoxavolve() {
  auto scene = runningSceneRecord().lock();
  if (!scene || !scene->scope.isOpen()) return;
  runningSceneRecord().reset();
  scene->scope.close();
  // The song was not started through the scope, so it is stopped by its channel; 0 means it had
  // not begun.
  if (scene->songChannel > 0) engine::audio::stop(scene->songChannel);
  // If showNewForm had not run yet, its happiness and stats changes are made here; the species
  // already changed when the scene began.
  if (!scene->newFormShown) {
    setCurrentSlotNumber(save::happinessKeys, 6);
    recomputeStats();
  }
  isVOXAVOLVING = false;
}

}  // namespace battle
