#include "species/next_forms.h"

#include <string>

#include "engine/core/log.h"
#include "engine/native/native.h"
#include "species/catalogue.h"
#include "save/save.h"

namespace species {

bool showDNAAlert = false;

namespace {

// brastok and frostlupe both belong to the last stage; at its threshold the
// partner is given up for the evolution.
int lastStageThreshold() { return VOXALEVELS.back(); }

struct PartnerTexts {
  const char* looking;
  const char* erased;
  const char* missing;
};

PartnerTexts partnerTexts(std::string_view species) {
  if (species == "frostlupe")
    return {"looking for brastok To DNA VOXAvolve", "Brastok Erased For DNA",
            "frostlupe Can DNA VOXAvolve But There Is No brastok."};
  return {"looking for frostlupe To DNA VOXAvolve", "frostlupe Erased For DNA",
          "Brastok Can DNA VOXAvolve But There Is No Frostlupe."};
}

bool partnerRule(std::string_view species, std::string_view partner) {
  const PartnerTexts texts = partnerTexts(species);
  engine::print(texts.looking);
  // The highest-numbered slot holding the partner is the one taken.
  int partnerSlot = 0;
  for (int slot = save::kFirstSlot; slot <= save::kSlotCount; ++slot) {
    engine::print("looking for DNA");
    if (save::slotString(save::speciesKeys[slot], "") == partner) {
      engine::print("found DNA");
      partnerSlot = slot;
    }
  }
  if (partnerSlot == 0) {
    if (!showDNAAlert) {
      showDNAAlert = true;
      engine::native::showAlert("VOXA-R9", texts.missing, {"OK"});
    }
    return false;
  }
  if (save::currentSlotInt(save::levelKeys, 0) >= lastStageThreshold()) {
    engine::print(texts.erased);
    save::setSaveArray(save::speciesKeys[partnerSlot], "nothing");
  }
  return true;
}

}  // namespace

void setNewZindle() {
  const std::string species = save::currentSpecies();
  engine::print("setNewZindle newVOXAName " + species);
  // A slot without a stored happiness is not taken for an unhappy pet.
  const int happiness = save::currentSlotInt(save::happinessKeys, 6);
  save::setSaveArray(save::speciesKeys[save::currentSlot()], std::string(nextFormOf(species, happiness)));
}

bool canVOXAVOLVE() {
  const std::string species = save::currentSpecies();
  engine::print("setNewZindle newVOXAName " + species);
  if (!hasNextForm(species)) return false;
  if (auto partner = evolutionPartnerOf(species)) return partnerRule(species, *partner);
  return true;
}

}  // namespace species
