#pragma once
// The current pet on the pet screen: its sprite at home, the egg flag, the
// idle walk, the return to idle and the droppings.
//
// The idle walk, one step a second while nothing blocks it:
//   walking left:  frame 1 of "walking"; 500 ms later frame 2 and x - 30;
//                  500 ms later (turning right at x <= 200) x - 30 and the
//                  next step
//   walking right: mirrored; frame 1; 500 ms later frame 2 and x + 30;
//                  500 ms later (turning left at x >= 490) the next step
//                  first, then x + 30
//   A step that begins inside the centre band (280 < x < 340) after 60 or
//   more steps ends the walk standing (at 320 when walking left, where it
//   is when walking right). So the pet ranges over 140..560.
// The walk is blocked while canWalk is false or any of walkHalted,
// foodMenuOpen, statsOpen, menuOpen, isEating, isBusy, isSick, isHurt, isEgg
// holds.
//
// Holding and releasing the pet (each screen does its own steps):
//   every action that takes the pet       canWalk := false
//   battle menu, battles, runner,         also walkHalted := true,
//   refuseCare, food menu                 walkingRight := unset
//   battle menu, care tick, away step     also savedWalkSteps := walkSteps,
//                                         walkSteps := walkStepLimit + 20
//   ends of battles, menu closes,         walkHalted := false,
//   runner menu closes                    walkingRight := false,
//                                         walkSteps := savedWalkSteps
//   ends of refuseCare, eating, food menu walkHalted := false,
//                                         walkingRight := false
// No release starts the walk: only resetPetToIdle does.
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/sprite.h"
#include "pet/pet_screen_state.h"

namespace pet {

inline constexpr float kPetHomeX = 320;
inline constexpr float kWalkLeftBound = 200;
inline constexpr float kWalkRightBound = 490;
inline constexpr float kHalfStep = 30;
inline constexpr double kHalfStepMs = 500;
inline constexpr float kCentreBandLow = 280, kCentreBandHigh = 340;

inline constexpr float kPoopX = 520;
inline constexpr float kPoopFirstY = 786;  // each next dropping 140 higher
inline constexpr float kPoopSpacing = 140;
inline constexpr float kPoopScale = 0.7f;
inline constexpr const char* kPoopSheet = "imageSheets/poopSprite.png";

// The six egg keys.
bool isEggKey(std::string_view speciesKey);

// The pet's home y and scale for a species (the catalogue's tables; the
// catalogue's fallbacks for a key it lacks).
float homeYFor(std::string_view speciesKey);
float scaleForSpecies(std::string_view speciesKey);
float petHomeY();  // of the current species

// Makes petSprite at home (x 320, home y, the species' scale), standing.
void makePetSprite();

// The egg flag of the build in force.
void setIsEgg(bool value);
bool getIsEgg();

// Whether the idle walk is blocked on this build.
bool walkBlocked(const PetScreenBuild& build);

// One step of the idle walk on the build in force.
void walkStep();

// Puts the pet back at its home spot, clears menuOpen, and (51 chances in
// 100, only for a pet that is no egg, neither sick nor hurt, nor a lycandor
// or halovant) lets it walk. A walk still under way is stopped first.
void resetPetToIdle();

// A new dropping at (x, y), scaled 0.7, playing "poop". The caller owns it.
std::shared_ptr<engine::Sprite> newPoopSprite(float x, float y);

// Draws the current slot's stored droppings into poopSprites. Droppings
// still on screen are removed first, so none is ever orphaned.
void drawPoops();

// Takes every dropping off the screen and empties poopSprites (the stored
// count stays).
void removePoops();

}  // namespace pet
