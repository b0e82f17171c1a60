#include "care/stats_panel_rules.h"

#include <algorithm>
#include <cmath>

namespace care {

std::string statsDisplayName(std::string_view speciesKey) {
  if (speciesKey == "cornip") return "cronip";
  if (speciesKey == "pincerok") return "pincerek";
  if (speciesKey == "zenithor") return "zenithar";
  return std::string(speciesKey);
}

float statsNameFontSize(std::string_view speciesKey) {
  if (speciesKey == "colossab") return 18;
  if (speciesKey == "umbrastok") return 24;
  return 30;
}

float statsNameScale(std::string_view speciesKey) { return speciesKey == "titanscar" ? 0.9f : 1.0f; }

StatsLabelSizes statsLabelSizes(std::string_view code) {
  if (code == "fr") return {17, 35};
  if (code == "ge") return {10, 30};
  if (code == "it") return {19, 30};
  if (code == "sp") return {15, 25};
  if (code == "po") return {15, 35};
  return {19, 35};  // "en", "ch", "ja", "ko" and anything else
}

long long roundStat(double value) { return static_cast<long long>(std::floor(value + 0.5)); }

float pointsBarTarget(int value) {
  const int v = std::clamp(value, 0, 6);
  return static_cast<float>(v) * kBarFrameWidth / 6.0f;
}

float healthBarTarget(double health) { return static_cast<float>(health); }

BarGrowth::BarGrowth(float target, bool requirePositive) : target_(target), requirePositive_(requirePositive) {}

bool BarGrowth::step() {
  // Counting the steps keeps the 22nd step exactly on the target, where
  // adding a 22nd 22 times could fall short by a rounding error and take a
  // 23rd step past the frame.
  const bool positive = !requirePositive_ || target_ > 0;
  if (!positive || steps_ >= kBarGrowFrames || grown_ >= target_) return false;
  ++steps_;
  grown_ = steps_ == kBarGrowFrames ? target_ : target_ * static_cast<float>(steps_) / kBarGrowFrames;
  return true;
}

engine::Color healthBarColour(float width) {
  if (width > 85) return {0, 1, 0, 1};
  if (width > 34) return {1, 0.8f, 0, 1};
  return {1, 0, 0, 1};
}

}  // namespace care
