#pragma once
// The "File Saves" screen of the settings: one row per used slot (its small
// sprite, "File Save n" and a delete icon) and an "Add Save File +" row.
//
//   a row          makes its slot current and, under the light, puts its pet
//                  on the pet screen (switchToSlot)
//   the delete icon asks "Are you sure you want to delete file N?"; Delete
//                  empties the slot, makes it current and opens the new-pet
//                  window
//   Add Save File + empties the lowest empty slot, makes it current and opens
//                  the new-pet window; with all sixteen used: "No More Saves"
//   the back button back to the settings menu
//
// Once a switch has started the list takes no more touches. A switch sets
// the egg flag from the new slot's species and starts an egg's hatching; a
// species the catalogue does not know is mended before it is drawn.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "care/menu_list.h"

namespace care {

inline constexpr const char* kSaveListName = "saveFilesList";
inline constexpr const char* kSaveBackButtonName = "saveFilesBackButton";
inline constexpr const char* kSaveRowName = "saveFileRow";        // followed by the list position (1-based)
inline constexpr const char* kSaveSpriteName = "saveFileSprite";  // followed by the list position
inline constexpr const char* kSaveLabelName = "saveFileLabel";    // followed by the list position
inline constexpr const char* kSaveDeleteName = "saveFileDelete";  // followed by the list position
inline constexpr const char* kAddSaveFileName = "addSaveFile";
inline constexpr const char* kAddSaveFileText = "Add Save File +";
inline constexpr const char* kNoMoreSavesText = "No More Saves";

inline constexpr float kSaveLabelX = 130;
inline constexpr float kSaveDeleteX = 510, kSaveDeleteFirstY = 105;
inline constexpr const char* kSaveDeleteImage = "MISCimages/delete.png";
inline constexpr float kSaveDeleteWidth = 123, kSaveDeleteHeight = 64, kSaveDeleteScale = 0.9f;
inline constexpr float kAddSaveLabelX = 20, kAddSaveLabelSize = 38;

// The small sprites' place in the top row (each lower row adds 159) and
// scale: saveListXBySpecies, saveListYBySpecies, saveListScaleBySpecies. A
// key the maps lack (umbnibboEgg, or a text outside the catalogue) is drawn
// like the other eggs: x 70, y 100, scale 0.3.
float saveListXFor(std::string_view speciesKey);
float saveListYFor(std::string_view speciesKey);
float saveListScaleFor(std::string_view speciesKey);
// Whether the maps name the key themselves (68 keys).
bool saveListNames(std::string_view speciesKey);

// One row of the list (for one used slot).
struct SaveFileRow {
  int slot = 0;
  std::string getSaveName;                     // the slot's species key
  std::shared_ptr<engine::Image> line;         // the row image: the touch target
  std::shared_ptr<engine::Sprite> saveSprite;
  std::shared_ptr<engine::Text> saveText;      // "File Save n", n the list position
  std::shared_ptr<engine::Image> deleteIcon;   // delete
};

// showSaveFiles: builds the list (the settings menu has removed its own).
void showSaveFiles();
// createObject: the row of a used slot at list position `position` (1-based).
SaveFileRow createObject(int slot, int position);
// removeSaveFiles: the list with all its rows, and its back button.
void removeSaveFiles();
bool saveFilesOpen();

// switchToSlot: the light and the pet screen's change for the slot that has
// just become current.
void switchToSlot();

// resetSaveSlot: "save" := slot, then the slot's species "nothing", level 0,
// sickness 0, droppings 0, pizzas 0, apples 0, happiness 0 and hunger 0,
// each written at once (nine writes). EXP and the stored health stay.
void resetSaveSlot(int slot);

// The lowest-numbered empty slot, if any.
std::optional<int> lowestEmptySlot();

// The text of the delete question for a slot.
std::string deleteQuestion(int slot);

}  // namespace care
