#include "world/inhabitants.h"

#include "engine/core/log.h"
#include "engine/display/display.h"
#include "world/visit_state.h"

namespace world {

void createAllPeople() {}
void createAllTrainers() {}

void removePerson(int index) {
  WorldVisit& v = currentVisit();
  auto it = v.worldPeople.find(index);
  if (it == v.worldPeople.end() || !it->second.sprite) return;
  if (v.worldEngine) v.worldEngine->removeSprite(it->second.sprite, true);
  engine::display::removeAndReset(it->second.sprite);
}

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

void startWorldBattle(std::optional<std::string> speciesKey, std::optional<int> level) {
  if (!speciesKey) {
    engine::print(kWildBattleLine);
    return;
  }
  engine::print("World battle would start: " + *speciesKey + " at level " + std::to_string(level.value_or(0)));
}

}  // namespace world
