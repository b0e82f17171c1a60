/*
 * Answers where food and droppings stand for a species key. Each table is written as groups of
 * species sharing a value, flattened by makeTable into a map from key to value on first use and
 * kept for the rest of the run. The position functions go through lookup, which puts a fallback in
 * place of a missing key, while the count and name functions read the maps directly and so show
 * what is really listed.
 */
#include "care/care_layout_tables.h"

#include <initializer_list>
#include <map>
#include <string>

namespace care {
namespace {

using Table = std::map<std::string, double, std::less<>>;

// The keys are views and the list doesn't own its elements, so a group is good only within the
// call that builds the table.
struct ValueGroup {
  double value;
  std::initializer_list<std::string_view> keys;
};

// Copies each key into a string of its own, since the groups are gone after the call. emplace
// keeps the first entry, so a species listed under both 140 and 120 would stay at 140.
Table makeTable(std::initializer_list<ValueGroup> groups) {
  Table table;
  for (const ValueGroup& group : groups)
    for (std::string_view key : group.keys) table.emplace(std::string(key), group.value);
  return table;
}

// The match is exact and case counts: "furlin" finds 80 in foodX, but "Furlin" would get the
// fallback 140. The map's std::less<> lets the view be searched without making a string.
double lookup(const Table& table, std::string_view key, double fallback) {
  auto it = table.find(key);
  return it == table.end() ? fallback : it->second;
}

const Table& foodX() {
  static const Table table = makeTable({
      {140, {"celestria", "shellbur", "borrik", "kittarn", "sealpup", "gryphet", "talonet", "narwhok", "vulpira",
             "foxelle", "wasprix", "larvel", "tuskhamm", "colossab", "snowkin", "ampheel", "rexling", "clawdrak",
             "cybrodrak", "paladrak", "dashkit", "blazekit", "zenithor", "frostlupe", "halovant", "lycandor",
             "umbnibbo", "umbrik", "embrik", "nibbo", "glintor", "cornip", "fluffin", "beetlix", "jellop",
             "driftle"}},
      {120, {"doughlet", "shadeimp"}},
      {100, {"umbublet", "umbrax", "skyvern", "eelsurge", "wingpup", "blobbit", "pincerok", "bublet", "scarabor",
             "hornax", "plumette", "sproutik", "seedle", "frondi"}},
      {90, {"pyrowing", "pridor"}},
      {80, {"furlin", "osseron"}},
      {70, {"fangmane", "umbrochrom", "chromax"}},
      {50, {"titanscar", "brastok", "umbrastok"}},
      {30, {"lupendo"}},
  });
  return table;
}

// For "umbublet" the value is 710, which puts the food sprite at y 810.
const Table& foodY() {
  static const Table table = makeTable({
      {720, {"celestria", "shellbur", "borrik", "kittarn", "sealpup", "gryphet", "talonet", "narwhok", "vulpira",
             "foxelle", "wasprix", "larvel", "tuskhamm", "colossab", "fangmane", "snowkin", "ampheel", "rexling",
             "clawdrak", "cybrodrak", "paladrak", "dashkit", "blazekit", "zenithor", "frostlupe", "halovant",
             "lycandor", "umbrochrom", "beetlix", "plumette", "pyrowing", "titanscar", "pridor", "chromax",
             "brastok", "umbrastok"}},
      {710, {"umbublet", "umbrax", "fluffin", "jellop", "driftle", "wingpup", "blobbit", "pincerok", "bublet",
             "scarabor", "hornax", "lupendo"}},
      {680, {"umbnibbo", "umbrik", "embrik", "skyvern", "nibbo", "glintor", "seedle", "frondi"}},
      {750, {"eelsurge"}},
      {740, {"furlin", "osseron", "sproutik"}},
      {700, {"cornip", "doughlet", "shadeimp"}},
  });
  return table;
}

// With the content centre at 576, "furlin" at 250 has its dropping at y 826 and "umbublet" at 200
// has it at 776.
const Table& poopY() {
  static const Table table = makeTable({
      {260, {"celestria", "shellbur", "borrik", "kittarn", "sealpup", "gryphet", "talonet", "narwhok", "vulpira",
             "foxelle", "wasprix", "larvel", "tuskhamm", "colossab", "fangmane", "snowkin", "ampheel", "rexling",
             "clawdrak", "cybrodrak", "paladrak", "dashkit", "blazekit", "zenithor", "frostlupe", "lycandor",
             "halovant", "umbrochrom", "titanscar", "chromax", "osseron"}},
      {250, {"furlin", "brastok", "umbrastok"}},
      {200, {"umbublet", "umbnibbo", "umbrax", "umbrik", "embrik", "skyvern", "nibbo", "glintor", "eelsurge",
             "cornip", "fluffin", "beetlix", "jellop", "driftle", "wingpup", "blobbit", "doughlet", "pincerok",
             "bublet", "scarabor", "hornax", "lupendo", "shadeimp", "plumette", "pyrowing", "pridor", "sproutik",
             "seedle", "frondi"}},
  });
  return table;
}

// droppingStep adds this to half the pet's width. For a half width of 150, 40 puts the dropping
// 190 from the pet's x, and -100 puts it 50 away, over the pet.
const Table& poopXOffset() {
  static const Table table = makeTable({
      {40, {"celestria", "shellbur", "borrik", "kittarn", "sealpup", "gryphet", "talonet", "narwhok", "vulpira",
            "foxelle", "wasprix", "larvel", "tuskhamm", "colossab", "fangmane", "snowkin", "ampheel", "rexling",
            "clawdrak", "cybrodrak", "paladrak", "dashkit", "blazekit", "zenithor", "frostlupe", "lycandor",
            "halovant", "umbnibbo", "nibbo", "seedle"}},
      {30, {"cornip", "beetlix", "jellop", "driftle", "blobbit", "sproutik"}},
      {0, {"umbrik", "embrik", "fluffin", "furlin", "plumette"}},
      {-10, {"umbublet", "skyvern", "wingpup", "bublet", "pyrowing"}},
      {-20, {"doughlet", "frondi"}},
      {-50, {"umbrochrom", "umbrax", "eelsurge", "scarabor", "hornax", "titanscar", "pridor", "chromax", "osseron",
             "brastok", "umbrastok"}},
      {-100, {"glintor", "pincerok", "lupendo"}},
      {-200, {"shadeimp"}},
  });
  return table;
}

}  // namespace

// Each fallback repeats the value of its table's largest group, so if the groups are regrouped
// these four numbers must be looked at again.
double foodXFor(std::string_view speciesKey) { return lookup(foodX(), speciesKey, 140); }
double foodYFor(std::string_view speciesKey) { return lookup(foodY(), speciesKey, 720); }
double poopYOffsetFor(std::string_view speciesKey) { return lookup(poopY(), speciesKey, 260); }
double poopXOffsetFor(std::string_view speciesKey) { return lookup(poopXOffset(), speciesKey, 40); }

// These count species, not groups. A misspelt key still counts as one, so a right total doesn't
// prove the names right.
int foodXSpeciesCount() { return static_cast<int>(foodX().size()); }
int foodYSpeciesCount() { return static_cast<int>(foodY().size()); }
int poopYSpeciesCount() { return static_cast<int>(poopY().size()); }
int poopXOffsetSpeciesCount() { return static_cast<int>(poopXOffset().size()); }
// Here a missing key gives false, where the position functions would quietly return the fallback
// and hide the gap.
bool foodXNames(std::string_view k) { return foodX().contains(k); }
bool foodYNames(std::string_view k) { return foodY().contains(k); }
bool poopYNames(std::string_view k) { return poopY().contains(k); }
bool poopXOffsetNames(std::string_view k) { return poopXOffset().contains(k); }

}  // namespace care
