#pragma once
// The call points of the world's counters and battles, and of the people
// (world/people.h), the rest centres (world/rest_centre.h) and the world
// battle (world/world_battle.h).
#include "engine/display/object.h"
#include "world/people.h"
#include "world/rest_centre.h"
#include "world/world_battle.h"

namespace world {

// The A button's talk to the rest-centre and mart counters.
bool onAButtonTouch(const engine::TouchEvent& event);

}  // namespace world
