#pragma once
// launchApp: runs once per run, when the boot screen hands over. It prepares
// what lives for the whole run and ends with the start-up branch:
//
//   1  the per-slot key tables (constant data, complete for slots 1 to 16)
//   2  the theme picture tables (constant data, pet/themes.h)
//   3  onKeyEvent installed as the key listener for the whole run
//   4  gameFont and the pet screen's run-wide values, all unset; the care
//      screens' and the settings' parts of the build put in place
//   5  the start-up branch:
//        current slot's species exactly "nothing"  -> after 100 ms, the
//                                                     first run
//                                                     (startFirstRun), over
//                                                     bootBackground
//        anything else (a species, or no value)    -> bootBackground is
//                                                     removed and the pet
//                                                     screen is built
//                                                     (pet::startGame)
#include "engine/input/events.h"

namespace app {

inline constexpr double kFirstRunDelayMs = 100;

void launchApp();

// The start-up branch on its own (the last step of launchApp).
void runStartupBranch();

// The key listener of the whole run. Every key event writes the console line
// "Key '<name>' was pressed <phase>"; the key "back" is consumed (true) while
// the engine reports the platform "Android" at that moment, so the device's
// back key never closes the app there. Every other key, and every key on
// other platforms, passes on (false). Keys that a focused text field takes
// never reach it.
bool onKeyEvent(const engine::KeyEvent& event);

// Installs onKeyEvent unless this run already has it.
void installKeyListener();

}  // namespace app
