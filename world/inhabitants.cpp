#include "world/inhabitants.h"

#include "engine/core/log.h"
#include "engine/display/display.h"
#include "world/visit_state.h"

#include <utility>

namespace world {

void createNurse() {
  WorldVisit& v = currentVisit();
  // No area has its nurse yet; one left from before is taken away.
  if (v.nurse.sprite) {
    if (v.worldEngine) v.worldEngine->removeSprite(v.nurse.sprite, true);
    engine::display::removeAndReset(v.nurse.sprite);
  }
}

void hideHealMachineLights() {}

bool onAButtonTouch(const engine::TouchEvent&) { return true; }

void startWorldBattle(std::optional<std::string> speciesKey, std::optional<int> level, std::function<void()> onWin) {
  WorldVisit& v = currentVisit();
  v.onWorldBattleWin = std::move(onWin);
  // No battle runs yet: the controls a battle would give back at its end come back now.
  v.worldControlsEnabled = true;
  if (!speciesKey) {
    engine::print(kWildBattleLine);
    return;
  }
  engine::print("World battle would start: " + *speciesKey + " at level " + std::to_string(level.value_or(0)));
}

void winWorldBattle() {
  WorldVisit& v = currentVisit();
  v.worldBattleWon = true;
  if (auto onWin = std::exchange(v.onWorldBattleWin, {})) onWin();
}

}  // namespace world
