#include "species/stat_records.h"

#include <array>
#include <optional>

namespace species {
namespace {

struct StatRow {
  std::string_view key;
  std::optional<StatBlock> base;  // "<key>Stats"
  std::optional<StatBlock> gain;  // "<key>LevelAdd"
};

constexpr std::optional<StatBlock> base(double speed, double power, double defence, double hp) {
  return StatBlock{speed, power, defence, hp};
}
constexpr std::optional<StatBlock> gain(double speed, double power, double defence, double hp) {
  return StatBlock{speed, power, defence, hp};
}
// rexling fights with dashkit's base record; the umbrik line grows with the
// gains of its nibbo-line counterpart.
constexpr std::optional<StatBlock> noBase = std::nullopt;
constexpr std::optional<StatBlock> noGain = std::nullopt;

// Every stat record of the game. A creature's stat at level L is
// base + L x gain. Speed decides who attacks first; power, defence and HP of
// the species rows show on the stats panel.
//
// "sprigo" is the pair both fighters' damage is computed from. Its rows are
// tuned so that two pets of equal level and stage need 3 to 7 hits at every
// level from 1 to 100 and every power value the shake phase can give:
// with P = 36 + 18L, D = 4 + 4L and H = 5 + 5L a hit deals
// 170 x L x P / (D x H x k) = 153 / k x L (2 + L) / (1 + L)^2, below 153 / k,
// times the power multiplier (k = 5 for the first three stages, 10 after).
// The pair's speed is never read.
constexpr std::array kStatRows = std::to_array<StatRow>({
    //  key            base: speed power defence HP   gain: speed power defence HP
    {"sprigo",      base(  6,  36,   4,   5), gain( 0.6,   18,    4,    5)},
    {"egg",         base(  1,   1,   2,  15), gain( 0.2,  0.2,  0.3,    1)},
    // sprigo species
    {"seedle",      base(  7,   6,   4,  21), gain(0.71, 0.56, 0.37,  2.1)},
    {"nibbo",       base(  6,   6,   4,  22), gain(0.57, 0.64, 0.42, 2.19)},
    {"umbnibbo",    base(  6,   7,   4,  20), noGain},
    {"jellop",      base(  6,   7,   4,  20), gain(0.58, 0.65, 0.42, 1.96)},
    {"driftle",     base(  7,   5,   4,  19), gain(0.74,  0.5, 0.37, 1.93)},
    {"blobbit",     base(  4,   5,   5,  25), gain(0.45, 0.46, 0.52, 2.45)},
    // budlet species
    {"sproutik",    base( 10,   9,   6,  32), gain(0.89, 0.77, 0.54, 2.69)},
    {"cornip",      base(  8,  10,   7,  29), gain(0.72, 0.85, 0.59, 2.43)},
    {"fluffin",     base( 11,   8,   6,  30), gain(1.01, 0.67, 0.51, 2.47)},
    {"doughlet",    base(  7,   8,   9,  35), gain(0.61, 0.71, 0.79, 2.92)},
    {"bublet",      base(  9,  10,   7,  31), gain(0.79, 0.89, 0.56, 2.57)},
    {"umbublet",    base(  9,  11,   6,  34), noGain},
    // fledgar species
    {"embrik",      base( 13,  14,   9,  41), gain(0.98, 1.05, 0.75, 2.91)},
    {"larvel",      base( 17,  12,   9,  37), gain(1.27, 0.87, 0.72, 2.66)},
    {"foxelle",     base( 17,  11,   8,  39), gain(1.34, 0.85, 0.65, 2.77)},
    {"ampheel",     base( 16,  11,   8,  40), gain(1.24,  0.8, 0.67, 2.85)},
    {"rexling",     noBase          , gain(0.94, 1.04,  0.8, 3.36)},
    {"dashkit",     base( 17,  11,   9,  39), gain( 1.3, 0.85, 0.72, 2.81)},
    {"shellbur",    base( 10,  12,  13,  45), gain(0.78, 0.86, 1.06, 3.19)},
    {"umbrik",      base( 13,  18,   9,  44), noGain},
    {"frondi",      base( 15,  13,   9,  42), gain(1.12, 0.98, 0.74,    3)},
    {"plumette",    base( 15,  12,   8,  40), gain(1.14, 0.91, 0.67, 2.87)},
    {"beetlix",     base( 10,  12,  13,  52), gain(0.76, 0.88, 1.07,  3.7)},
    {"talonet",     base( 16,  11,   9,  41), gain( 1.2, 0.82, 0.71,  2.9)},
    {"wingpup",     base( 17,  12,   9,  37), gain(1.31, 0.87, 0.69, 2.64)},
    {"sealpup",     base( 10,  12,  13,  51), gain(0.78, 0.88, 1.01, 3.64)},
    {"furlin",      base( 12,  15,  10,  45), gain(0.95, 1.12, 0.77, 3.24)},
    // valorim species
    {"hornax",      base( 17,  21,  14,  61), gain(1.12, 1.33, 1.02, 3.79)},
    {"clawdrak",    base( 17,  22,  15,  57), gain(1.11,  1.4, 1.06, 3.56)},
    {"umbrax",      base( 18,  22,  13,  60), noGain},
    {"pyrowing",    base( 21,  18,  12,  53), gain(1.38, 1.15, 0.87, 3.34)},
    {"pridor",      base( 18,  19,  12,  54), gain(1.22, 1.23, 0.89, 3.39)},
    {"vulpira",     base( 24,  15,  11,  54), gain(1.59,    1, 0.81, 3.39)},
    {"narwhok",     base( 14,  17,  19,  70), gain(0.96, 1.11, 1.34, 4.35)},
    {"kittarn",     base( 20,  18,  13,  58), gain(1.31, 1.19, 0.92, 3.64)},
    {"borrik",      base( 14,  17,  20,  67), gain(0.92, 1.13, 1.44, 4.17)},
    {"gryphet",     base( 25,  15,  11,  52), gain(1.66, 0.99, 0.81, 3.27)},
    {"wasprix",     base( 24,  15,  12,  54), gain(1.61,    1, 0.87, 3.39)},
    {"snowkin",     base( 19,  18,  12,  60), gain(1.29, 1.16, 0.88, 3.76)},
    {"lupendo",     base( 18,  23,  14,  63), gain( 1.2, 1.47, 1.03, 3.95)},
    {"scarabor",    base( 14,  17,  19,  69), gain(0.92, 1.11, 1.35, 4.32)},
    {"glintor",     base( 23,  16,  12,  51), gain(1.51, 1.01, 0.83, 3.16)},
    {"pincerok",    base( 13,  16,  19,  63), gain(0.89, 1.01, 1.34, 3.92)},
    {"shadeimp",    base( 19,  20,  13,  54), gain( 1.3, 1.28, 0.96, 3.36)},
    {"eelsurge",    base( 22,  15,  12,  56), gain(1.46, 0.97, 0.83, 3.47)},
    {"skyvern",     base( 25,  16,  13,  52), gain(1.68, 1.05, 0.91, 3.27)},
    // zephran species
    {"blazekit",    base( 30,  22,  15,  65), gain(1.72, 1.24, 0.94,  3.6)},
    {"titanscar",   base( 17,  22,  26,  88), gain(0.99, 1.26, 1.61, 4.91)},
    {"chromax",     base( 21,  28,  20,  72), gain(1.25,  1.6, 1.26, 3.98)},
    {"celestria",   base( 26,  24,  16,  73), gain(1.54, 1.37, 1.02, 4.07)},
    {"tuskhamm",    base( 19,  22,  28,  88), gain(1.13, 1.24, 1.75, 4.88)},
    {"cybrodrak",   base( 21,  28,  18,  77), gain(1.22, 1.56, 1.13, 4.27)},
    {"osseron",     base( 19,  23,  28,  80), gain(1.09, 1.31, 1.75, 4.46)},
    {"halovant",    base( 33,  23,  17,  72), gain(1.93, 1.29, 1.07, 4.02)},
    {"lycandor",    base( 27,  26,  18,  72), gain(1.59, 1.46, 1.15, 3.98)},
    {"umbrochrom",  base( 26,  32,  16,  75), noGain},
    // pinnark species
    {"brastok",     base( 29,  40,  26,  91), gain(1.54, 2.01, 1.47, 4.55)},
    {"paladrak",    base( 28,  39,  25,  97), gain( 1.5, 1.94, 1.37, 4.85)},
    {"umbrastok",   base( 32,  42,  21, 101), noGain},
    {"frostlupe",   base( 32,  34,  23,  92), gain(1.69,  1.7, 1.31,  4.6)},
    {"fangmane",    base( 30,  40,  25,  91), gain(1.61, 2.02,  1.4, 4.56)},
    {"colossab",    base( 24,  29,  35, 106), gain(1.26, 1.43, 1.94,  5.3)},
    {"zenithor",    base( 29,  40,  24,  99), gain(1.53,    2, 1.34, 4.94)},
});

}  // namespace

void fillStatRecords(StatMap& speciesStats, StatMap& speciesLevelAdd) {
  for (const StatRow& row : kStatRows) {
    if (row.base) speciesStats.insert_or_assign(std::string(row.key) + "Stats", *row.base);
    if (row.gain) speciesLevelAdd.insert_or_assign(std::string(row.key) + "LevelAdd", *row.gain);
  }
}

}  // namespace species
