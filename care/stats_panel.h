#pragma once
// The stats panel: the stats button slides in a card from the right with
// the pet's name, portrait, level and four stats, and three bars (happiness,
// hunger, health) that grow into place over 22 frames. Its turning gear
// closes it and leads on to the settings (care/settings_entry.h). The first
// opening ever shows a tip that points to the gear.
//
// While the panel is open the pet stands in the middle, the care tick is
// paused, and statsOpen holds the other buttons, the tick and the walk.
#include <memory>
#include <string>

#include "engine/display/display.h"
#include "pet/pet_screen_state.h"

namespace care {

inline constexpr int kSettingsHintIndex = 9;  // misc entry: the tip was shown
inline constexpr const char* kSettingsHintTitle = "VOXA-R9 INFO";
inline constexpr const char* kSettingsHintText = "Touch Gear in Top Right Hand Corner to Access Settings";
inline constexpr const char* kGearImage = "MISCimages/gear.png";

// The panel's offsets: it is made at (+500, -100), slides in to x -400 and
// out to x +400, off the right edge.
inline constexpr float kStatsPanelStartX = 500, kStatsPanelY = -100;
inline constexpr float kStatsPanelRestX = -400;
inline constexpr float kStatsPanelOutX = 400;
// The card, in the panel's coordinates (centred at (320, 526) once in).
inline constexpr float kStatsCardX = 720, kStatsCardY = 626;
inline constexpr float kStatsCardW = 400, kStatsCardH = 320, kStatsCardScale = 1.5f;

struct TextSpec {
  engine::GroupPtr parent{};
  std::string text{};
  float x = 0, y = 0;
  float width = 0;
  engine::Font font = engine::Font::pixel();
  float fontSize = 30;
  engine::TextAlign align = engine::TextAlign::Left;
};
// A text from its options, filled with the colour (fractions 0 to 1).
std::shared_ptr<engine::Text> newColoredText(const TextSpec& options, float red, float green, float blue);

bool onStatsButtonTouch(const engine::TouchEvent& event);
bool onStatsGearTouch(const engine::TouchEvent& event);
void showStatsPanel();
void removeStats();

// The build's set-up: attaches onStatsButtonTouch to the stats button.
void attachStatsButton(pet::PetScreenBuild& build);

}  // namespace care
