#pragma once
// The shake phase, the first thing a running battle shows: a black panel
// slides over the battle, READY and COUNT pass across it, the player shakes
// the phone during a five-second COUNT window, and the counted samples give
// the power value shown under "POWER" and kept as the battle's POWER_ADD.
// It ends by starting the first turn. The first COUNT ever shows a one-time
// tip (misc entry 2), which stops the window's clock until "OK".
#include <memory>
#include <optional>
#include <string>

#include "battle/fight/battle_state.h"

namespace battle {

inline constexpr double kCountWindowMs = 5000;
inline constexpr double kShakeTipDelayMs = 500;
inline constexpr int kShakeTipShownIndex = 2;  // misc entry: the shake tip was shown
inline constexpr const char* kShakeTipText = "Shake during 'COUNT'";

// Where the phase's pieces start and leave, and what it keeps. The defaults
// are the offline battle's; the panel's y and the two texts' y are given
// before the extra screen height is taken off.
struct ShakeLayout {
  double leadInMs = 1000;
  float panelX = 1920, panelY = 960, panelWidth = 1280, panelHeight = 2520;
  bool panelMovesWithHeight = false;  // the panel's y less extraScreenHeight
  float panelOutX = 1060;
  float pictureStartX = 1060;
  float readyOutX = -640, countOutX = -740;
  float textStartX = 960, textOutX = -740;
  // The power value becomes the battle's POWER_ADD and the player's power.
  bool keepsPower = true;
  std::optional<std::string> tipText{};  // none: the offline text
};

// Runs the phase's twelve steps on the battle, then takeTurn.
void powerPhase(const std::shared_ptr<BattleState>& battle, const ShakeLayout& layout = {});

}  // namespace battle
