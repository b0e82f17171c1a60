#pragma once
// Growth stages. Every species key belongs to one of six stages; the eggs
// count as the first. Battles, the care tick, the runner and the chart turn a
// stage into its number (1 to 6) to index the evolution thresholds.
#include <optional>
#include <string_view>

namespace battle {

enum class Stage { Sprigo = 1, Budlet, Fledgar, Valorim, Zephran, Pinnark };

inline constexpr int kStageCount = 6;

// "sprigo", "budlet", "fledgar", "valorim", "zephran" or "pinnark".
std::string_view stageKey(Stage stage);
// 1 for sprigo up to 6 for pinnark.
constexpr int stageNumber(Stage stage) { return static_cast<int>(stage); }
// The stage named by its key ("sprigo" ...); no value for any other text.
std::optional<Stage> stageFromKey(std::string_view key);
// The stage of a number 1 to 6; no value for any other number.
std::optional<Stage> stageFromNumber(int number);

// The growth stage of a species key; no value for a key outside the
// catalogue ("nothing", the empty slot, included). Reads nothing else.
std::optional<Stage> stageOf(std::string_view speciesKey);

// The stage of the current slot's species, read from the main save at each
// call; no value when the slot holds a key outside the catalogue.
std::optional<Stage> currentStage();

}  // namespace battle
