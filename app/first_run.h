#pragma once
// The first run: when the current slot holds no pet at start-up, the
// light-bar intro plays over bootBackground and the player then picks a
// starter egg (app/light_bar_intro.h, app/starter_select.h).
//
// startFirstRun is the start-up branch's way in, called 100 ms after
// launchApp reaches the branch. It writes kFirstRunLine to the console and
// starts the intro.
namespace app {

inline constexpr const char* kFirstRunLine = "first run: the light-bar intro starts";

void startFirstRun();

}  // namespace app
