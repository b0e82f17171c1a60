/*
 * Fills the tables that say where and how large a species is drawn, from groups of keys that share
 * a value. Each filler first empties the tables it is given, so a refill leaves no old key behind,
 * and then writes the groups through one shared helper. The portrait tables start from a default
 * for the opponent pool; the others hold just the keys their groups name. The maps belong to the
 * caller and no state is kept here, so the fillers can run in any order.
 */
#include "species/layout_tables.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "species/species_keys.h"

namespace species {
namespace {

// One value shared by a group of keys, as the tables are written.
struct ValueGroup {
  double value;
  // Does not own its elements: the arrays behind nested braces live only until the end of the full
  // call expression. Write groups directly as an argument and do not store one.
  std::initializer_list<std::string_view> keys;
};

// Writes the groups in the order given. A key named twice keeps the value of the last group, and
// keys named nowhere are left alone, which lets fillSpeciesWithDefault lay its exceptions over a
// default.
void fill(ValueBySpecies& table, std::initializer_list<ValueGroup> groups) {
  for (const ValueGroup& group : groups)
    for (std::string_view key : group.keys) table.insert_or_assign(std::string(key), group.value);
}

// Every species of the opponent pool (the 63 non-eggs) gets the default,
// then the listed groups override it.
void fillSpeciesWithDefault(ValueBySpecies& table, double fallback, std::initializer_list<ValueGroup> groups) {
  // The default has to go in first; written after the groups, it would overwrite the exceptions.
  for (std::string_view key : kOpponentPoolOrder) table.insert_or_assign(std::string(key), fallback);
  fill(table, groups);
}

// 576. Dividing by 2.0 keeps the half if the number ever becomes odd.
constexpr double kPetScreenMiddle = 1152 / 2.0;

}  // namespace

void fillPetYBySpecies(ValueBySpecies& table) {
  table.clear();
  const double m = kPetScreenMiddle;
  // There is no default here, so a new species needs its key in some group or petYFor gives no
  // value for it. The offsets are added to 576: pyrowing lands at 476, hornax at 681 and jellop at
  // 741.
  fill(table, {
      {m - 100, {"pyrowing"}},
      {m + 5, {"glintor"}},
      {m + 30, {"eelsurge", "plumette", "pridor", "osseron"}},
      {m + 62, {"shadeimp"}},
      {m + 70, {"snowkin", "titanscar", "chromax", "umbrochrom", "brastok", "umbrastok", "frostlupe"}},
      {m + 80, {"sproutik"}},
      {m + 87, {"furlin"}},
      {m + 90, {"beetlix"}},
      {m + 100, {"nibboEgg", "jellopEgg", "driftleEgg", "blobbitEgg", "seedleEgg", "umbnibboEgg",
                 "skyvern", "scarabor", "frondi", "halovant", "lycandor", "zenithor", "dashkit", "blazekit",
                 "rexling", "clawdrak", "cybrodrak", "paladrak", "fangmane", "celestria", "shellbur", "borrik",
                 "kittarn", "sealpup", "gryphet", "talonet", "narwhok", "vulpira", "foxelle", "wasprix",
                 "larvel", "tuskhamm"}},
      {m + 105, {"hornax", "umbrax"}},
      {m + 118, {"wingpup", "pincerok"}},
      {m + 120, {"colossab"}},
      {m + 122, {"lupendo"}},
      {m + 125, {"doughlet"}},
      {m + 130, {"embrik", "umbrik", "bublet", "umbublet", "cornip"}},
      {m + 140, {"fluffin"}},
      {m + 143, {"driftle", "blobbit"}},
      {m + 160, {"nibbo", "umbnibbo", "seedle", "ampheel"}},
      {m + 165, {"jellop"}},
  });
}

void fillScaleBySpecies(ValueBySpecies& table) {
  table.clear();
  // A species left out gets no entry rather than a scale of 1, which is why the group for 1 is
  // spelled out.
  fill(table, {
      {2.3, {"borrik", "gryphet", "vulpira", "foxelle", "wasprix"}},
      {1.8, {"skyvern", "glintor", "zenithor"}},
      {1.5, {"embrik", "umbrik", "halovant", "lycandor", "frostlupe", "dashkit", "blazekit", "rexling",
             "clawdrak", "cybrodrak", "celestria", "shellbur", "kittarn", "sealpup", "talonet", "narwhok",
             "larvel", "tuskhamm"}},
      {1.3, {"nibboEgg", "umbnibboEgg", "shadeimp"}},
      {1.2, {"jellopEgg", "driftleEgg", "blobbitEgg", "seedleEgg", "hornax", "umbrax", "ampheel", "eelsurge",
             "jellop", "driftle", "snowkin", "lupendo", "pyrowing", "brastok", "umbrastok", "colossab",
             "fangmane"}},
      {1.1, {"beetlix", "wingpup", "blobbit", "doughlet", "pincerok", "scarabor", "titanscar", "pridor"}},
      {1, {"nibbo", "umbnibbo", "bublet", "umbublet", "chromax", "umbrochrom", "cornip", "fluffin", "furlin",
           "plumette", "osseron", "sproutik", "seedle", "frondi", "paladrak"}},
  });
}

void fillPortraitTables(ValueBySpecies& x, ValueBySpecies& y, ValueBySpecies& scale) {
  x.clear();
  y.clear();
  scale.clear();
  // Across the three tables hornax gets 595, 430 and 0.9, while zenithor, named in none of the
  // groups, keeps the defaults 585, 440 and 1.
  fillSpeciesWithDefault(x, 585, {
      {590, {"embrik", "umbrik", "scarabor", "lupendo", "plumette", "titanscar", "brastok", "umbrastok",
             "halovant", "lycandor", "frostlupe"}},
      {595, {"hornax", "umbrax", "furlin"}},
  });
  fillSpeciesWithDefault(y, 440, {
      {430, {"hornax", "umbrax", "glintor", "beetlix"}},
      {420, {"furlin", "osseron"}},
      {415, {"pridor"}},
      {400, {"plumette"}},
      {390, {"pyrowing"}},
      {445, {"shadeimp"}},
      {460, {"wingpup"}},
  });
  fillSpeciesWithDefault(scale, 1, {
      {1.5, {"embrik", "umbrik"}},
      {1.4, {"jellop"}},
      {1.25, {"skyvern"}},
      {1.2, {"glintor", "driftle"}},
      {1.1, {"nibbo", "umbnibbo", "halovant", "lycandor"}},
      {0.9, {"bublet", "umbublet", "hornax", "umbrax", "beetlix", "wingpup", "blobbit", "shadeimp", "frostlupe"}},
      {0.8, {"plumette", "titanscar", "pridor", "sproutik", "frondi", "brastok", "umbrastok"}},
      {0.75, {"eelsurge", "pyrowing"}},
      {0.7, {"chromax", "umbrochrom", "pincerok", "scarabor", "lupendo", "furlin"}},
      {0.65, {"osseron"}},
      {0.6, {"paladrak", "colossab", "fangmane"}},
  });
}

void fillBattleXBySpecies(ValueBySpecies& table) {
  table.clear();
  // No egg key is listed, so battleXFor has no value for an egg. Nothing derives umbnibbo from
  // nibbo or the like; both keys must be written.
  fill(table, {
      {105.5, {"jellop"}},
      {115, {"seedle"}},
      {116, {"nibbo", "umbnibbo"}},
      {127, {"driftle"}},
      {130, {"ampheel"}},
      {133.5, {"blobbit"}},
      {134.5, {"cornip"}},
      {138, {"fluffin"}},
      {147, {"embrik", "umbrik", "doughlet"}},
      {150, {"lupendo"}},
      {155.5, {"wingpup"}},
      {159, {"bublet", "umbublet"}},
      {160, {"zenithor"}},
      {170, {"hornax", "umbrax", "scarabor"}},
      {178.5, {"beetlix"}},
      {180, {"pincerok", "sproutik", "frondi", "frostlupe", "dashkit", "rexling", "colossab", "fangmane"}},
      {190, {"halovant", "lycandor", "cybrodrak"}},
      {195, {"skyvern"}},
      {200, {"chromax", "umbrochrom", "snowkin", "blazekit", "clawdrak", "celestria", "shellbur", "borrik",
             "kittarn", "sealpup", "gryphet", "talonet", "narwhok", "vulpira", "foxelle", "wasprix", "larvel",
             "tuskhamm"}},
      {209, {"titanscar"}},
      {210, {"paladrak"}},
      {211, {"shadeimp"}},
      {216, {"eelsurge"}},
      {230, {"brastok", "umbrastok"}},
      {235, {"furlin"}},
      {242, {"glintor"}},
      {245, {"plumette", "pridor", "osseron"}},
      {300, {"pyrowing"}},
  });
}

}  // namespace species
