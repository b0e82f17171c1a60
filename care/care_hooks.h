#pragma once
// Puts the care screens into the pet screen's build (pet/build_hooks.h): the
// stats, food, clean, medical and battle buttons' listeners and the care
// tick. Run once per run, before the first startGame.
namespace care {

void installCareHooks();

}  // namespace care
