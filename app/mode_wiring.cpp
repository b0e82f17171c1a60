/*
 * Points the menu's offline battle entry at the function that starts it.
 */
#include "app/mode_wiring.h"

#include "battle/fight/offline_battle.h"
#include "care/mode_entries.h"

namespace app {

void installModeEntries() {
  care::modeEntries().enterOfflineBattle = [] { battle::enterOfflineBattle(); };
}

}  // namespace app
