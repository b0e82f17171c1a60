/*
 * Runs the heal service at a rest centre's counter as a chain of timed steps. On A the greeting
 * leads to restCenterHeal: the nurse bows, works along the lights, bows again, and the health is
 * stored before the thanks. On B the controls come back at once and she only bows. Each step
 * starts the next from a closed box, a timer or the end of a bow, and without a nurse sprite the
 * chain still runs to its end.
 */
#include "world/rest_centre.h"

#include <memory>

#include "engine/display/display.h"
#include "save/save_stores.h"
#include "save/slot_keys.h"
#include "save/typed_readers.h"
#include "world/conversation.h"
#include "world/visit_state.h"
#include "world/world_tables.h"

namespace world {
namespace {

using namespace engine;

constexpr double kBlinkMs = 500;
constexpr double kLightFadeMs = 10;

bool inHealRoom() { return isRestCenter(currentVisit().currentArea); }

// The engine is checked here, so the light timers need no check of their own.
void fadeLight(int column, float alpha, double ms) {
  WorldVisit& v = currentVisit();
  if (v.worldEngine) v.worldEngine->fadeTile(column, kHealLightRow, kHealLightLayer, alpha, ms);
}

void darkenLights() {
  for (int c = kHealLightFirstColumn; c <= kHealLightLastColumn; ++c) fadeLight(c, 0, 1);
}

// One flag per light: the machine's work is over.
using LightsDone = std::array<bool, kHealLightLastColumn - kHealLightFirstColumn + 1>;

// 500 ms lit, 500 ms dark, twice, then again while the machine works; it
// stops dark at the end of a cycle.
void blinkLight(int column, std::shared_ptr<LightsDone> done) {
  Scope& s = currentVisit().scope();
  fadeLight(column, 1, kLightFadeMs);
  s.after(kBlinkMs, [column] { fadeLight(column, 0, kLightFadeMs); });
  s.after(2 * kBlinkMs, [column] { fadeLight(column, 1, kLightFadeMs); });
  s.after(3 * kBlinkMs, [column] { fadeLight(column, 0, kLightFadeMs); });
  // The flag is read only here, once every 2000 ms, so a light told to stop still finishes its
  // cycle.
  s.after(4 * kBlinkMs, [column, done] {
    if (!(*done)[static_cast<std::size_t>(column - kHealLightFirstColumn)]) blinkLight(column, done);
  });
}

void nursePose(const char* sequence) {
  auto& nurse = currentVisit().nurse.sprite;
  if (!nurse) return;
  nurse->setSequence(sequence);
  nurse->play();
}

void nurseTo(Tile tile, double ms) {
  WorldVisit& v = currentVisit();
  if (v.nurse.sprite) v.worldEngine->moveSprite(v.nurse.sprite, tile.x, tile.y, ms);
}

// The nurse bows; `then` runs when the bow has ended.
void bowThen(std::function<void()> then) {
  WorldVisit& v = currentVisit();
  if (!v.nurse.sprite) {
    // The heal hangs on `then`: if it did not run without a nurse, the controls would stay off.
    if (then) v.scope().after(0, then);
    return;
  }
  nursePose("bow");
  if (!then) return;
  // The id is known only once onSprite has returned, so the listener reads it through this shared
  // holder.
  auto id = std::make_shared<ListenerId>(0);
  *id = v.scope().onSprite(v.nurse.sprite, [id, then](const SpriteEvent& e) {
    if (e.phase != SpritePhase::Ended) return;
    // Copied to locals first, so both outlive the closure should removing the listener destroy it.
    const auto self = id;
    auto next = then;
    currentVisit().scope().removeListener(*self);
    next();
  });
}

void healAndThank() {
  save::setNewSaveArray(save::healthIndexBySlot[save::currentSlot()], kHealedHealth);
  conversationStep(kRestThanks, CloseOn::AOrB, [](CloseKey) { currentVisit().worldControlsEnabled = true; });
}

// The walk along the machine, from the end of the first bow.
void machineWork(std::shared_ptr<LightsDone> done) {
  Scope& s = currentVisit().scope();
  nursePose("walk");
  nurseTo(kNurseWalk[0], 1200);
  // t counts ms from the end of the first bow: the lights start at 1700, 3700, 5700 and 7700.
  double t = 1200;
  s.after(t, [] { nursePose("backwards"); });
  // The 4 must fit both the light columns, which index `done`, and the entries of kNurseWalk.
  for (int i = 0; i < 4; ++i) {
    const int column = kHealLightFirstColumn + i;
    if (i > 0) {
      t += 500;
      s.after(t, [i] { nurseTo(kNurseWalk[static_cast<std::size_t>(i)], 400); });
      t += 1500;
    } else {
      t += 500;
    }
    s.after(t, [column, done] { blinkLight(column, done); });
  }
  t += 3000;
  s.after(t, [done] {
    // Set at 10700; the cycles run in step, so every light stops at 11700, just before the bow at
    // 11800.
    done->fill(true);
    nursePose("walk");
    nurseTo(kNurseHome, 500);
  });
  t += 500;
  s.after(t, [] { nursePose("up"); });
  t += 600;
  s.after(t, [] { bowThen(healAndThank); });
}

}  // namespace

void createNurse() {
  WorldVisit& v = currentVisit();
  // The old nurse goes first, whatever the new area is, so a room without a heal machine ends up
  // with none.
  if (v.nurse.sprite) {
    if (v.worldEngine) v.worldEngine->removeSprite(v.nurse.sprite, true);
    display::removeAndReset(v.nurse.sprite);
  }
  if (!inHealRoom()) return;
  v.nurse.imageSheet = newImageSheet(kNurseSheet, GridSheetLayout{66, 67, 8, 0, 0});
  v.nurse.sequenceData = {
      {"up", {1, 1}, 400, 0},       {"left", {3, 3}, 400, 1},         {"walk", {3, 6}, 400, 0},
      {"backwards", {5, 5}, 400, 0}, {"bow", {1, 2, 2, 1}, 2000, 1},
  };
  v.nurse.sprite = display::newSprite(v.screen.group(), v.nurse.imageSheet, v.nurse.sequenceData);
  v.nurse.sprite->name = "worldNurse";
  v.worldEngine->addSprite(v.nurse.sprite, {kNurseHome.x, kNurseHome.y, 1});
  v.nurse.sprite->setSequence("up");
  v.nurse.sprite->setFrame(1);
}

void hideHealMachineLights() {
  WorldVisit& v = currentVisit();
  // The area is tested now, not when the timer fires, so currentArea must already be the new one.
  if (v.currentArea != "town1Heal") return;
  v.scope().after(50, [] { darkenLights(); });
}

void restCenterGreeting() {
  conversationStep(kRestGreeting, CloseOn::AOrB, [](CloseKey key) {
    if (key == CloseKey::A) return restCenterHeal();
    currentVisit().worldControlsEnabled = true;
    bowThen({});
  });
}

void restCenterHeal() {
  // Each heal gets its own flags, all false, so those of an earlier heal cannot stop these lights.
  auto done = std::make_shared<LightsDone>();
  darkenLights();
  bowThen([done] { machineWork(done); });
}

}  // namespace world
