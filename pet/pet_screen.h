#pragma once
// The pet screen: its build (startGame), its removal (teardownGameScreen) and
// the one-button alert the game shows over it (showMessage).
//
// startGame builds the whole screen in one pass, in this order: the theme
// resolution and the background; the catalogue; the mode flags at their
// build values; the five action buttons in actionButtonGroup (moved 80 down);
// the species check; the pet sprite at home and the egg flag; the growth
// steps (stats, hatching, the away step once per absence, the away listener
// once per run, the home positions); the invitation toast; the care hooks;
// the stored droppings; the care tick; platformName := "Android"; the battle
// button's listener. After a build the pet stands still.
//
// teardownGameScreen closes the build's scope (pet_screen_state.h): the
// screens on the pet screen close with it, every timer, transition and
// listener the build started is cancelled, and everything it drew is
// removed, so the next build starts clean. A second call does nothing.
#include <string>

namespace pet {

inline constexpr const char* kMessageTitle = "VOXA-R9";
inline constexpr const char* kMessageButton = "OK";

void startGame();
void teardownGameScreen();

// A native alert titled "VOXA-R9" with the text and one "OK", which only
// closes it. The caller goes on at once.
void showMessage(const std::string& text);

}  // namespace pet
