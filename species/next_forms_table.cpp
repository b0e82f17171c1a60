/*
 * Answers what a species evolves into from constant tables, searched key by key. nextFormOf tries
 * the rows with a next form, then the forms that stay themselves, then a fixed fallback.
 * hasNextForm looks only at the rows, so a form that stays itself does not count as able to
 * evolve. The returned views point at string literals and outlive the caller's key.
 */
#include <array>
#include <string_view>

#include "species/next_forms.h"

namespace species {
namespace {

struct NextFormRow {
  std::string_view species;
  std::string_view next;
  std::string_view whenUnhappy;  // empty: no other form
};

// Species with a next form other than themselves.
constexpr auto kNextForms = std::to_array<NextFormRow>({
    // sprigo
    {"nibbo", "bublet", ""}, {"umbnibbo", "umbublet", ""}, {"jellop", "cornip", ""},
    {"driftle", "fluffin", ""}, {"blobbit", "doughlet", ""}, {"seedle", "sproutik", ""},
    // budlet
    {"bublet", "embrik", "ampheel"}, {"umbublet", "umbrik", ""}, {"cornip", "furlin", ""},
    {"fluffin", "wingpup", ""}, {"doughlet", "beetlix", ""}, {"sproutik", "frondi", "plumette"},
    // fledgar
    {"embrik", "hornax", "snowkin"}, {"ampheel", "eelsurge", "skyvern"}, {"umbrik", "umbrax", ""},
    {"furlin", "lupendo", ""}, {"wingpup", "glintor", "shadeimp"}, {"beetlix", "scarabor", "pincerok"},
    {"frondi", "pridor", ""}, {"plumette", "pyrowing", ""}, {"dashkit", "blazekit", ""},
    {"rexling", "clawdrak", ""}, {"shellbur", "borrik", ""}, {"sealpup", "narwhok", ""},
    {"talonet", "gryphet", ""}, {"foxelle", "vulpira", ""}, {"larvel", "wasprix", ""},
    // valorim
    {"hornax", "chromax", "osseron"}, {"umbrax", "umbrochrom", ""}, {"lupendo", "lycandor", ""},
    {"glintor", "halovant", ""}, {"scarabor", "titanscar", ""}, {"pridor", "fangmane", ""},
    {"clawdrak", "cybrodrak", ""}, {"narwhok", "tuskhamm", ""}, {"kittarn", "celestria", ""},
    // zephran
    {"chromax", "brastok", ""}, {"umbrochrom", "umbrastok", ""}, {"lycandor", "frostlupe", ""},
    {"titanscar", "colossab", ""}, {"cybrodrak", "paladrak", ""},
    // pinnark: these two need each other (see canVOXAVOLVE)
    {"brastok", "zenithor", ""}, {"frostlupe", "zenithor", ""},
});

// Last forms that map to themselves.
constexpr auto kSelfFinals = std::to_array<std::string_view>({
    "skyvern", "eelsurge", "snowkin", "shadeimp", "pincerok", "pyrowing", "borrik",
    "gryphet", "vulpira", "wasprix", "celestria", "tuskhamm", "colossab", "fangmane",
});

// Also one of the self finals, so a pet given this form stays there.
constexpr std::string_view kNoEntryForm = "shadeimp";

// The first matching row wins, so a second row for the same species would never be read. Null
// means no row.
const NextFormRow* findRow(std::string_view key) {
  for (const NextFormRow& row : kNextForms)
    if (row.species == key) return &row;
  return nullptr;
}

// The table's own copy of the key, so the answer outlives the caller's text.
std::optional<std::string_view> findSelfFinal(std::string_view key) {
  for (std::string_view final : kSelfFinals)
    if (final == key) return final;
  return std::nullopt;
}

}  // namespace

std::string_view nextFormOf(std::string_view speciesKey, double happiness) {
  if (const NextFormRow* row = findRow(speciesKey)) {
    // The limit is inclusive: bublet becomes ampheel at happiness 2 and embrik at 3. Without the
    // emptiness test an unhappy pet with no second form would be given an empty key.
    if (!row->whenUnhappy.empty() && happiness <= kUnhappyFormHappiness) return row->whenUnhappy;
    return row->next;
  }
  if (auto final = findSelfFinal(speciesKey)) return *final;
  // Reached by zenithor, for one, which has no row and is not a self final.
  return kNoEntryForm;
}

bool hasNextForm(std::string_view speciesKey) { return findRow(speciesKey) != nullptr; }

std::optional<std::string_view> evolutionPartnerOf(std::string_view speciesKey) {
  // Keep both directions, and a row for both species: canVOXAVOLVE stops before the partner rule
  // when hasNextForm is false.
  if (speciesKey == "brastok") return std::string_view("frostlupe");
  if (speciesKey == "frostlupe") return std::string_view("brastok");
  return std::nullopt;
}

}  // namespace species
