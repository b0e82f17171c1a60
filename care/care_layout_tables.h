#pragma once
// Where the care actions draw beside the pet, per species: the food being
// eaten and a dropping that the care tick adds. Every table covers the 63
// species; an egg never eats or drops, and any other key gets the value of
// the largest group so that no lookup fails.
#include <string_view>

namespace care {

// The food sprite's x.
double foodXFor(std::string_view speciesKey);
// The food sprite's y less 100 (the sprite stands at this value plus 100).
double foodYFor(std::string_view speciesKey);
// A new dropping's y as an offset from the content centre's y (576).
double poopYOffsetFor(std::string_view speciesKey);
// The gap between the pet's side edge and a new dropping (negative values
// overlap the pet).
double poopXOffsetFor(std::string_view speciesKey);

// How many species each table names (for the completeness checks).
int foodXSpeciesCount();
int foodYSpeciesCount();
int poopYSpeciesCount();
int poopXOffsetSpeciesCount();
// Whether a table names the key itself (no fallback).
bool foodXNames(std::string_view speciesKey);
bool foodYNames(std::string_view speciesKey);
bool poopYNames(std::string_view speciesKey);
bool poopXOffsetNames(std::string_view speciesKey);

}  // namespace care
