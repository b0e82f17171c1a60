#pragma once
// The world's location record, locSave: misc entry 21 itself, edited in
// place. Its changes are in the store at once and reach the file with the
// next write of the misc store, whoever makes it.
//
//   { "location": "town1", "x": 31, "y": 12, "lastRestCenter": "town1Heal" }
#include <string>

#include <nlohmann/json.hpp>

#include "world/world_tables.h"

namespace world {

inline constexpr int kLocSaveEntry = 21;

// The entry itself. Fetch it anew for each use: a write that grows the misc
// array moves its entries.
nlohmann::json& locSave();
// Writes the misc store as it stands (entry 21 included).
void writeLocSave();

// The record a new visit starts from.
nlohmann::json defaultLocSave();
// True when entry 21 is false or holds nothing.
bool locSaveMissing();
// The saved area, when it is one of worldAreas.
std::optional<std::string> savedArea();
// The saved tile when x and y are whole numbers from 1 to the map's size.
std::optional<Tile> savedTile(int mapWidth, int mapHeight);
// Sets location, x and y (no write).
void setLocation(const std::string& area, Tile tile);
// The recorded rest centre, when it is one of the three; anything else
// counts as absent.
std::optional<std::string> lastRestCenter();

}  // namespace world
