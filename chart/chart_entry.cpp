/*
 * Wires the chart to the battle menu as an entry and to the pet screen as its host.
 */
#include "chart/chart_entry.h"

#include "care/battle_menu.h"
#include "care/mode_entries.h"
#include "chart/chart_screen.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"

namespace chart {

void installChartEntry() {
  care::modeEntries().showChart = [] { showChart(); };
  // The scope is fetched anew each time showChart runs, not captured once.
  setChartHost({.scope = [] { return pet::screenScope(); }, .handBack = handBackPetScreen});
}

void handBackPetScreen() {
  pet::build().isBusy = false;
  pet::resetPetToIdle();
  pet::resumeCareTick();
  care::attachBattleButtonTouch();
}

}  // namespace chart
