#pragma once
// The stats panel's pure rules: the shown name, the label sizes by language,
// the shown stat numbers and the bars that grow into place.
#include <string>
#include <string_view>

#include "engine/display/color.h"

namespace care {

// The species key as stored, with the three spellings the panel corrects.
std::string statsDisplayName(std::string_view speciesKey);
// 30, or smaller for the two longest names.
float statsNameFontSize(std::string_view speciesKey);
// 0.9 for "titanscar", else 1.
float statsNameScale(std::string_view speciesKey);

struct StatsLabelSizes {
  float rowLabel = 19;  // the five rows (level, speed, power, defence, health)
  float barLabel = 35;  // the three bars
  friend bool operator==(const StatsLabelSizes&, const StatsLabelSizes&) = default;
};
// By language code; any other value counts like "en".
StatsLabelSizes statsLabelSizes(std::string_view languageCode);

// A stat as shown: the nearest whole number, halves upward.
long long roundStat(double value);

inline constexpr float kBarFrameWidth = 170;  // the full value
inline constexpr float kBarStartWidth = 10;   // a bar as it is made
inline constexpr float kBarHeight = 30;
inline constexpr int kBarGrowFrames = 22;

// Target width of the hunger or happiness bar: the value clamped to 0..6,
// 170/6 units a point.
float pointsBarTarget(int value);
// The health bar's target: the stored health itself, not clamped.
float healthBarTarget(double health);

// One bar growing by a 22nd of its target each frame. `grown` is the width
// added so far (the bar's own 10 units of its making do not count).
class BarGrowth {
 public:
  // requirePositive: the hunger and happiness bars do not grow at 0.
  BarGrowth(float target, bool requirePositive);
  // One frame: grows one step and returns true, or returns false when the
  // bar is complete (the listener then detaches itself).
  bool step();
  float target() const { return target_; }
  float grown() const { return grown_; }
  int steps() const { return steps_; }

 private:
  float target_;
  bool requirePositive_;
  int steps_ = 0;
  float grown_ = 0;
};

inline const engine::Color kHappyBarColour{0, 0, 1, 1};
inline const engine::Color kHungryBarColour{1, 0.843f, 0, 1};
// The health bar's colour at a width: red up to 34, amber up to 85, green above.
engine::Color healthBarColour(float width);

}  // namespace care
