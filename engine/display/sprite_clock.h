#pragma once
// Advances the playing sprites of the current engine once a frame.
#include "engine/engine_state.h"
#include "engine/display/sprite.h"

namespace engine::internal {

struct SpriteClock {
  // Puts a sprite that started playing on the current engine's list.
  static void enlist(Sprite& sprite);
  // Step 5 of a frame: sprites that stopped, went away or were removed drop
  // off the list.
  static void step(EngineContext::State& state, double nowMs);
};

}  // namespace engine::internal
