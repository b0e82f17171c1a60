#pragma once
// launchApp: runs once per run, when the boot screen hands over. It prepares
// what lives for the whole run and ends with the start-up branch:
//
//   current slot's species exactly "nothing"  -> after 100 ms, the first run
//                                               (startFirstRun), over
//                                               bootBackground
//   anything else (a species, or no value)    -> bootBackground is removed and
//                                               the pet screen is built
namespace app {

inline constexpr double kFirstRunDelayMs = 100;

void launchApp();

// The start-up branch on its own (the last step of launchApp).
void runStartupBranch();

}  // namespace app
