#pragma once
// The sprite-sheet modules of the catalogue, loaded once at start from the
// generated data files "imageSheets/<key>Sprite.frames.json" and never
// changed afterwards. 37 of them are reached through sheetRegistry under
// "<key>SheetInfo"; glintor's, skyvern's and pyrowing's have handles of
// their own and are loaded first.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "species/sheet_module.h"

namespace species {

using SheetRegistry = std::map<std::string, SheetModule, std::less<>>;

// Loads every module from the asset folder. Runs once; later calls do
// nothing. A file that is missing, unreadable, malformed or of the wrong
// shape writes one console line and the module falls back to a placeholder
// cut from its known shape, so the game always has forty modules.
void loadSheetModules();
// Loads them again from another folder (tests and tools).
void loadSheetModulesFrom(const std::filesystem::path& assetDir);

// The modules (each accessor loads them first if start-up has not).
const SheetRegistry& sheetRegistry();
const SheetModule& glintorSprite();
const SheetModule& skyvernSprite();
const SheetModule& pyrowingSprite();

// The module that a species key owns (the 40 keys with a packed sheet);
// null for any other key, umbrax and umbrochrom included.
const SheetModule* ownSheetModule(std::string_view speciesKey);

// The known shape of a module key, from the shared sheet data; no value for
// a key without a module.
std::optional<ModuleShape> moduleShapeFor(std::string_view speciesKey);

}  // namespace species
