#pragma once
// The evolution tree, one step at a time: the next form of each species (on
// seven species another one when the pet has been kept unhappy) and whether
// it may evolve at all. brastok and frostlupe evolve together with a partner
// from another save slot.
#include <optional>
#include <string_view>

namespace species {

// At this happiness or below, a branching species takes its unhappy form.
inline constexpr double kUnhappyFormHappiness = 2;

// The species a key becomes: its next form (the unhappy one when happiness
// is 2 or less and it has one), itself for a final, "shadeimp" for a key
// without an entry (the eggs, the last forms without a next form, any other
// text).
std::string_view nextFormOf(std::string_view speciesKey, double happiness);

// The table's answer: true for the 41 species with a next form other than
// themselves (brastok and frostlupe included; their partner rule comes on
// top), false for everything else.
bool hasNextForm(std::string_view speciesKey);

// brastok <-> frostlupe; no value for any other key.
std::optional<std::string_view> evolutionPartnerOf(std::string_view speciesKey);

// Stores the next form of the current slot's species as its species key.
void setNewZindle();

// Whether the current slot's species may evolve now. For brastok and
// frostlupe this looks for the partner in the save slots; when the pet has
// reached the last threshold the partner's slot is emptied, and when no
// partner lives anywhere a note is shown once per pet-screen build.
bool canVOXAVOLVE();

// Set false at every pet-screen build; true once the partner-missing note
// has been shown in that build.
extern bool showDNAAlert;

}  // namespace species
