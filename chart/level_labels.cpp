/*
 * Turns a species key into its stage, the stage into a number and the number into a threshold
 * level; a key without a stage gets no label.
 */
#include "chart/level_labels.h"

#include "battle/growth_stage.h"
#include "species/catalogue.h"

namespace chart {

std::optional<int> stageNumber(std::string_view stage) {
  if (auto s = battle::stageFromKey(stage)) return battle::stageNumber(*s);
  return std::nullopt;
}

std::optional<int> levelLabelFor(std::string_view speciesKey) {
  // zenithor is reached only from the last stage, so it reads the last threshold.
  if (speciesKey == "zenithor") return species::voxaLevelForStage(battle::kStageCount);
  const auto stage = battle::stageOf(speciesKey);
  if (!stage) return std::nullopt;
  const auto number = stageNumber(battle::stageKey(*stage));
  if (!number || *number == 1) return std::nullopt;
  // A species of stage 3 reads threshold 2, the level at which stage 2 is left.
  return species::voxaLevelForStage(*number - 1);
}

std::optional<int> memberLabel(const ChartLine& line, const ChartMember& member) {
  if (!line.showLevels) return std::nullopt;
  return levelLabelFor(member.species);
}

}  // namespace chart
