/*
 * Shows the used save slots as rows and turns touches on them into a slot switch, a delete or a
 * new save. One static PanelSlot holds the open SaveList; the touch handlers reach it through
 * saveList() and give way once its switching flag is set. A chosen row writes "save" first and
 * then calls switchToSlot, whose callbacks take no slot number and work on the current one. Adding
 * and deleting both run resetSaveSlot before the new-pet window opens, so that window finds an
 * emptied slot already current.
 */
#include "care/save_slots.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/light_flash.h"
#include "app/sound_setting.h"
#include "battle/growth.h"
#include "care/care_state.h"
#include "care/new_pet.h"
#include "care/settings_language_layout.h"
#include "care/settings_menu.h"
#include "care/settings_pet_screen.h"
#include "engine/display/display.h"
#include "engine/native/native.h"
#include "pet/pet_screen.h"
#include "save/save.h"
#include "species/species_keys.h"
#include "species/sprite_builders.h"

namespace care {
namespace {

namespace display = engine::display;
using std::string_view;

template <std::size_t N>
bool listed(const std::array<string_view, N>& keys, string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

constexpr std::array<string_view, 4> kX75{"umbublet", "glintor", "doughlet", "bublet"};
constexpr std::array<string_view, 8> kX80{"umbrax", "skyvern", "wingpup", "blobbit",
                                          "scarabor", "hornax", "furlin", "shadeimp"};
constexpr std::array<string_view, 13> kY90{"umbrochrom", "lupendo", "plumette", "pyrowing", "titanscar",
                                           "pridor", "chromax", "osseron", "sproutik", "seedle",
                                           "frondi", "brastok", "umbrastok"};
constexpr std::array<string_view, 2> kY95{"umbrax", "hornax"};

struct ScaleGroup {
  float scale;
  // The 0.35 group fills all 25 places, so one more key there does not compile until the array is
  // made larger.
  std::array<string_view, 25> keys;  // unused places are empty
};
constexpr std::array<ScaleGroup, 10> kScales{{
    {0.35f, {"celestria", "shellbur", "kittarn", "sealpup", "talonet", "narwhok", "larvel", "tuskhamm", "colossab",
             "fangmane", "snowkin", "ampheel", "rexling", "clawdrak", "cybrodrak", "dashkit", "blazekit", "zenithor",
             "frostlupe", "lycandor", "halovant", "umbublet", "wingpup", "bublet", "lupendo"}},
    {0.3f, {"umbnibbo", "nibbo", "eelsurge", "cornip", "fluffin", "beetlix", "pincerok", "furlin", "nibboEgg",
            "jellopEgg", "driftleEgg", "blobbitEgg", "seedleEgg"}},
    {0.23f, {"umbrochrom", "plumette", "titanscar", "pridor", "chromax", "osseron", "sproutik", "seedle", "frondi"}},
    {0.4f, {"umbrax", "jellop", "driftle", "blobbit", "hornax", "shadeimp"}},
    {0.85f, {"borrik", "gryphet", "vulpira", "foxelle", "wasprix"}},
    {0.5f, {"umbrik", "embrik", "skyvern"}},
    {0.2f, {"paladrak", "pyrowing"}},
    {0.33f, {"doughlet", "scarabor"}},
    {0.25f, {"brastok", "umbrastok"}},
    {0.45f, {"glintor"}},
}};
constexpr float kUnlistedScale = 0.3f;  // drawn like the other eggs

struct SaveList {
  MenuListPtr list;
  std::shared_ptr<engine::Image> backButton;
  // The row at list position p stands at index p - 1; onRowReleased relies on this.
  std::vector<SaveFileRow> rows;
  std::shared_ptr<engine::Image> addfile;
  std::shared_ptr<engine::Text> addfileText;
  bool switching = false;  // a row was chosen: the list takes no more touches
};

PanelSlot<SaveList>& saveListSlot() {
  static PanelSlot<SaveList> slot;
  return slot;
}
std::unique_ptr<SaveList>& saveList() { return saveListSlot().open; }

bool listTakesTouches() {
  const SaveList* s = saveList().get();
  return s && !s->switching;
}

// Only the exact string "nothing" marks an empty slot. A value that is not a string counts as
// used, so such a slot gets a row and is not offered for a new save.
bool isUsed(const save::Value& species) { return !(species.is_string() && species.get<std::string>() == "nothing"); }

// Gives an empty key when the stored value is not a string; the row's sprite then gets the
// defaults x 70, y 100 and scale 0.3.
std::string slotSpeciesText(int slot) {
  const save::Value v = save::getSaveArray(save::speciesKeys[slot]);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// Takes the list down and releases the pet screen before showSettingsMenu takes hold of it again.
void onSaveFilesBack() {
  if (!listTakesTouches()) return;
  display::removeAndReset(saveList()->backButton);
  petscreen::setMenuOpen(false);
  petscreen::standPetAtHome();
  removeSaveFiles();
  petscreen::resetPetToIdle();
  petscreen::resumeCareTick();
  app::playBeep();
  showSettingsMenu();
}

void onAddSaveFile() {
  if (!listTakesTouches()) return;
  // The search comes before anything is removed, so with no empty slot the message appears and the
  // list stays usable.
  const auto slot = lowestEmptySlot();
  if (!slot) {
    pet::showMessage(kNoMoreSavesText);
    return;
  }
  removeSaveFiles();
  resetSaveSlot(*slot);
  showNewPetSelection();
}

void onDeleteWarning(int slot) {
  if (!listTakesTouches()) return;
  engine::native::showAlert(pet::kMessageTitle, deleteQuestion(slot), {"Cancel", "Delete"}, [slot](int index) {
    // Button indices count from 1, so 2 is "Delete". The list is checked again because the answer
    // comes after the touch, when the list may have closed or a switch may have begun.
    if (index != 2 || !listTakesTouches()) return;  // "Cancel" (or closed): nothing is written
    resetSaveSlot(slot);
    removeSaveFiles();
    showNewPetSelection();
  });
}

void onRowReleased(int position) {
  SaveList* s = saveList().get();
  if (!s || s->switching) return;
  // Set before the switch starts, so a second row, a delete icon or the back button touched during
  // the light is ignored.
  s->switching = true;
  const SaveFileRow& row = s->rows[static_cast<std::size_t>(position - 1)];
  save::setSaveArray("save", row.slot);
  switchToSlot();
}

}  // namespace

// Position and scale are looked up separately: "umbrax" gets x 80, y 95 and scale 0.4, while
// "lupendo" gets 85, 90 and 0.35.
float saveListXFor(string_view key) {
  if (listed(kX75, key)) return 75;
  if (listed(kX80, key)) return 80;
  if (key == "lupendo") return 85;
  return 70;
}

float saveListYFor(string_view key) {
  if (listed(kY90, key)) return 90;
  if (listed(kY95, key)) return 95;
  return 100;
}

float saveListScaleFor(string_view key) {
  // An empty key would match the empty padding of the first group that is not full and come back
  // as 0.3 by accident of order; the test sends it straight to the default.
  if (!key.empty())
    for (const ScaleGroup& g : kScales)
      if (listed(g.keys, key)) return g.scale;
  return kUnlistedScale;
}

bool saveListNames(string_view key) { return species::isKnownSpecies(key) && key != "umbnibboEgg"; }

// Needs an open SaveList whose list is already built, since it inserts into it. The position
// counts from 1 and k from 0: at position 3, k is 2, and with a spacing of 159 the delete icon
// stands at y 105 + 318 = 423.
SaveFileRow createObject(int slot, int position) {
  SaveList& s = *saveList();
  const int k = position - 1;
  const float y = menuRowY(k);
  SaveFileRow row;
  row.slot = slot;
  row.getSaveName = slotSpeciesText(slot);

  row.line = newMenuRow(s.list, k);
  row.line->name = kSaveRowName + std::to_string(position);

  // This is a view into row.getSaveName, so that string must stay unchanged while key is in use.
  const string_view key = row.getSaveName;
  row.saveSprite = species::newSpeciesSprite(key, saveListXFor(key), saveListYFor(key) + kMenuRowSpacing * k,
                                             saveListScaleFor(key), saveListScaleFor(key));
  row.saveSprite->name = kSaveSpriteName + std::to_string(position);
  s.list->insert(row.saveSprite);

  // The number shown is the list position, not the slot: used slots 1, 3 and 4 read 1, 2 and 3.
  row.saveText = display::newText({
      .text = "File Save " + std::to_string(position),
      .x = kSaveLabelX,
      .y = y,
      .font = engine::Font::system(),
      .fontSize = applyLanguageLayout().fileSaveLabelSize,
      .align = engine::TextAlign::Left,
  });
  // With the anchor at the left edge, x is where the text starts, whatever its length or font
  // size.
  row.saveText->anchorX = 0;
  row.saveText->name = kSaveLabelName + std::to_string(position);
  s.list->insert(row.saveText);

  row.deleteIcon = display::newImageRect(nullptr, kSaveDeleteImage, kSaveDeleteWidth, kSaveDeleteHeight);
  row.deleteIcon->xScale = row.deleteIcon->yScale = kSaveDeleteScale;
  row.deleteIcon->name = kSaveDeleteName + std::to_string(position);
  s.list->insert(row.deleteIcon);
  row.deleteIcon->x = kSaveDeleteX;
  row.deleteIcon->y = kSaveDeleteFirstY + kMenuRowSpacing * k;

  // The row stops listening once chosen (the listener runs only while the
  // row that holds it stands).
  auto rowListener = std::make_shared<engine::ListenerId>(0);
  *rowListener = onMenuRelease(
      row.line, s.list,
      [position, line = row.line.get(), rowListener] {
        // The id sits in a shared cell because this callback is built before onMenuRelease returns
        // the id. The row is captured as a raw pointer so that its own listener does not keep it
        // alive.
        line->removeListener(*rowListener);
        onRowReleased(position);
      },
      listTakesTouches);
  // Captures the slot, which is what gets emptied, and keeps its listener so the icon still
  // answers after "Cancel".
  onMenuRelease(row.deleteIcon, s.list, [slot] { onDeleteWarning(slot); }, listTakesTouches);
  return row;
}

void showSaveFiles() {
  removeSaveFiles();
  SaveList& s = saveListSlot().reopen();
  const engine::Scope& scope = saveListSlot().scope;
  s.list = scope.own(newMenuList());
  s.list->name = kSaveListName;

  int count = 0;
  // Slots run from kFirstSlot up to and including kSlotCount. Empty ones do not advance count, so
  // the rows close up without gaps.
  for (int slot = save::kFirstSlot; slot <= save::kSlotCount; ++slot) {
    if (!isUsed(save::getSaveArray(save::speciesKeys[slot]))) continue;
    ++count;
    s.rows.push_back(createObject(slot, count));
  }

  // The used rows take indices 0 to count - 1, so count is the next free place; with no used slot
  // the add row comes first.
  s.addfile = newMenuRow(s.list, count);
  s.addfile->name = kAddSaveFileName;
  s.addfileText = display::newText({
      .text = kAddSaveFileText,
      .x = kAddSaveLabelX,
      .y = menuRowY(count),
      .font = engine::Font::system(),
      .fontSize = kAddSaveLabelSize,
      .align = engine::TextAlign::Left,
  });
  s.addfileText->anchorX = 0;
  s.list->insert(s.addfileText);
  onMenuRelease(s.addfile, s.list, onAddSaveFile, listTakesTouches);

  s.backButton = scope.own(newMenuBackButton());
  s.backButton->name = kSaveBackButtonName;
  onBackRelease(s.backButton, onSaveFilesBack);
}

// Does nothing when no list is open, so showSaveFiles can call it unconditionally.
void removeSaveFiles() {
  std::unique_ptr<SaveList>& s = saveList();
  if (!s) return;
  display::removeAndReset(s->list);  // rows, sprites, labels and icons with it
  display::removeAndReset(s->backButton);
  s->rows.clear();
  s->addfile.reset();
  s->addfileText.reset();
  // A switch under way keeps the values (switching) until its light has used them.
  if (!s->switching) saveListSlot().scope.close();
}

// Stays true while a switch's light is still rising, because the list is removed only once the
// light is opaque.
bool saveFilesOpen() {
  const SaveList* s = saveList().get();
  return s && s->list && !s->list->isRemoved();
}

// Expects "save" to name the new slot already. The species is validated first, so the sprite and
// the egg flag are both taken from the mended key.
void switchToSlot() {
  app::playLightFlash({
      .onOpaque =
          [] {
            removeSaveFiles();
            // removeSaveFiles leaves the scope open while switching is set, so it is closed here.
            saveListSlot().scope.close();
            species::validateSlotSpecies();  // a key the catalogue lacks becomes embrik
            petscreen::rebuildPetSprite();
            battle::recomputeStats();
            const bool egg = species::isEggKey(save::currentSpecies());
            petscreen::setIsEgg(egg);
            petscreen::drawPoops();
            if (egg) battle::startHatchingIfEgg();
          },
      .onFaded =
          [] {
            petscreen::resetPetToIdle();
            petscreen::setMenuOpen(false);
            petscreen::resumeCareTick();
          },
  });
}

// An invalid slot changes nothing, not even the current slot. The species is written right after
// "save", so the slot already counts as empty while the other values are being cleared.
void resetSaveSlot(int slot) {
  if (!save::isValidSlot(slot)) return;
  save::setSaveArray("save", slot);
  save::setSaveArray(save::speciesKeys[slot], "nothing");
  save::setSaveArray(save::levelKeys[slot], 0);
  save::setSaveArray(save::sickKeys[slot], 0);
  save::setSaveArray(save::poopKeys[slot], 0);
  save::setSaveArray(save::pizzaCountKeys[slot], 0);
  save::setSaveArray(save::appleCountKeys[slot], 0);
  save::setSaveArray(save::happinessKeys[slot], 0);
  save::setSaveArray(save::hungerKeys[slot], 0);
}

// With slots 1, 2 and 4 used it gives 3; with none empty it gives nullopt.
std::optional<int> lowestEmptySlot() {
  for (int slot = save::kFirstSlot; slot <= save::kSlotCount; ++slot)
    if (!isUsed(save::getSaveArray(save::speciesKeys[slot]))) return slot;
  return std::nullopt;
}

std::string deleteQuestion(int slot) { return "Are you sure you want to delete file " + std::to_string(slot) + "?"; }

}  // namespace care
