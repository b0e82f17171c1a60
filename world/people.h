#pragma once
// The world's people, trainers and bosses: the population of every area,
// their builders, and the per-frame pollers that talk, spot and challenge.
//
// A person says its line to a player who holds A beside it. A trainer
// watches five tiles ahead: a player stepping onto one is spotted (the
// mark, a walk-up under npcLock, the battle line, a world battle); one who
// talks to it first is challenged where it stands. A boss watches the one
// tile in front of it and stays away for good once beaten: its flag (and
// "time2" for the town3 boss) is written at the moment of the win, so an
// exit or a warp right after it cannot lose the win.
#include <memory>
#include <string>

#include "world/visit_state.h"

namespace world {

inline constexpr const char* kMarkImage = "map/!.png";
inline constexpr float kMarkWidth = 34, kMarkHeight = 36;
inline constexpr double kMarkMs = 1000;
inline constexpr double kRepollMs = 1000;
inline constexpr double kSlidePerTileMs = 200;
inline constexpr int kSightLength = 5;
inline constexpr const char* kTown3BossAlert =
    "Congradulations You Unlocked Zenithar. Now Brastok and Frostlupe Can Voxavolve!";
// The lab's old man, before and after both the cave's and the maze's bosses fall.
inline constexpr const char* kLabLineBefore =
    "That creature in the cave is hurting our town. I wish someone would drive it away.";
inline constexpr const char* kLabLineAfter = "You drove them off! Thank you for saving our town.";

std::shared_ptr<WorldPerson> createPerson(const std::string& sheet, int x, int y, const std::string& facing,
                                          const std::string& line);
std::shared_ptr<WorldPerson> createTrainer(const std::string& sheet, int x, int y, const std::string& facing,
                                           const std::string& battleLine, const std::string& afterLine);
std::shared_ptr<WorldPerson> createBossTrainer(const std::string& speciesKey, int level, int x, int y,
                                               const std::string& facing, const std::string& battleLine,
                                               BeatenFlag beatenFlag);

void createAllPeople();
void createAllTrainers();
void removePerson(int index);

// True when the boss's flag says it was beaten (false or missing: not).
bool isBeaten(BeatenFlag flag);

}  // namespace world
