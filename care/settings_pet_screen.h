#pragma once
// What the settings screens, the save-slot list and the new-pet window do
// to the pet screen underneath them, in one place: holding and releasing
// it, its droppings, the pet sprite, the background and the button pictures.
namespace care::petscreen {

// menuOpen of the pet screen in force.
void setMenuOpen(bool open);
bool menuOpen();

// The care tick, paused and resumed only when it is armed.
void pauseCareTick();
void resumeCareTick();

// The pet's return to its home spot, which may start the idle walk; it
// clears menuOpen.
void resetPetToIdle();
// The pet in pose "standing" at its home spot (x 320, the species' y), playing.
void standPetAtHome();

// Draws the current slot's stored droppings; takes them off the screen and
// empties their list.
void drawPoops();
void removePoops();

// Replaces petSprite with a new one of the current slot's species at its
// home spot and scale, standing and playing, in the old one's place in the
// drawing order.
void rebuildPetSprite();

// The egg flag of the pet screen in force.
void setIsEgg(bool isEgg);
bool isEgg();

// Replaces backgroundImage with a new one of the stored "bgColor", at the
// back of everything.
void rebuildBackground();

// The stored themes.
void setBackground(const char* path);
void setButtonTheme(int theme);
int getButtonTheme();  // 6 when none is stored

// Replaces the five button pictures drawn over the action buttons by those
// of a theme (the touch targets beneath stay as they are).
void redrawButtonOverlays(int theme);

}  // namespace care::petscreen
