#pragma once
// The world "VOXA-WORLD": entry with the first visit's set-up, start-up at
// the saved location, the last rest centre, the exit bar and the teardown.
//
// The visit is a screen: everything it starts goes through its scope, so
// leaving it is one close. The exit turns the controls off as its fade
// begins, so that nothing (a walk, a warp, a talk, a grass battle) can
// start and then be cut off by the teardown.
#include "engine/display/object.h"

namespace world {

inline constexpr double kExitFadeMs = 300;
inline constexpr const char* kExitCoverName = "worldExitCover";

// Called by the battle menu right after the pet screen was torn down.
void enterWorld();
// Puts enterWorld into the battle menu's table of modes.
void installWorldEntry();

void saveLastRestCenter();
engine::ObjectPtr createExitButton();
bool onExitTouch(const engine::TouchEvent& event);
void teardownWorld();

}  // namespace world
