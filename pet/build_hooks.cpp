/*
 * Keeps the single table of build steps and arms the care timer from it.
 */
#include "pet/build_hooks.h"

namespace pet {

BuildHooks& buildHooks() {
  static BuildHooks hooks;
  return hooks;
}

void armCareTick(double ms) {
  const auto& tick = buildHooks().careTick;
  if (!tick || !build().standing()) return;
  careTickTimer = screenScope().after(ms, tick);
}

}  // namespace pet
