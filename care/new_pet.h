#pragma once
// The new-pet window behind a delete or an add in the save-slot list: a
// sideways list of six eggs and eight fledgars (stage-3 species), open to
// every player, with no way back: the player must choose. A choice stores
// its species key in the current slot and plays the selection beam, which
// ends in setUpNewPet.
//
// The window accepts one beam. A further tap while the beam plays writes its
// entry's key to the slot, and the pet set up is the last one tapped.
#include <array>
#include <string_view>

namespace care {

inline constexpr const char* kNewPetListName = "newPetList";
inline constexpr const char* kNewPetTitleName = "newPetTitle";
inline constexpr const char* kNewPetEntryName = "newPetEntry";      // followed by i
inline constexpr const char* kNewPetNameName = "newPetName";        // followed by i
inline constexpr const char* kSelectionBeamName = "selectionBeam";

struct NewPetChoice {
  std::string_view picture;  // an egg's still picture; empty for a fledgar (its sprite)
  std::string_view name;     // shown under it
  std::string_view key;      // stored as the slot's species
};

inline constexpr int kNewPetChoiceCount = 14;
inline constexpr std::array<NewPetChoice, kNewPetChoiceCount> newPetChoices{{
    {"eggs/nibboEggImage.png", "Nibbo", "nibboEgg"},
    {"eggs/jellopEggImage.png", "Jellop", "jellopEgg"},
    {"eggs/driftleEggImage.png", "Driftle", "driftleEgg"},
    {"eggs/blobbitEggImage.png", "Blobbit", "blobbitEgg"},
    {"eggs/seedleEggImage.png", "Seedle", "seedleEgg"},
    {"eggs/umbnibboEggImage.png", "umbnibbo", "umbnibboEgg"},
    {"", "Dashkit", "dashkit"},
    {"", "Rexling", "rexling"},
    {"", "Shellbur", "shellbur"},
    {"", "Kittarn", "kittarn"},
    {"", "Sealpup", "sealpup"},
    {"", "Talonet", "talonet"},
    {"", "Foxelle", "foxelle"},
    {"", "Larvel", "larvel"},
}};

// Layout in the window's content (8940 x 960): entry i centred at
// x 300 + 640 (i - 1), its picture at y 400, its name at y 650.
inline constexpr float kNewPetContentWidth = 8940, kNewPetContentHeight = 960;
inline constexpr float kNewPetFirstX = 300, kNewPetSpacing = 640;
inline constexpr float kNewPetPictureY = 400, kNewPetNameY = 650;
inline constexpr float kNewPetEggWidth = 192, kNewPetEggHeight = 216, kNewPetScale = 1.5f;
inline constexpr float kNewPetFoxelleScale = 1.8f;
inline constexpr float kNewPetNameSize = 50, kNewPetLongNameSize = 40;  // entry 6 has the smaller size

// The beam: "MISCimages/beam.png" (98 x 1500) at x 320, 1600 above y 480;
// down 1600 in 300 ms, 40 times as wide in 1600 ms, then setUpNewPet, and it
// fades out in 700 ms.
inline constexpr double kBeamDropMs = 300, kBeamWidenMs = 1600, kBeamFadeMs = 700;
inline constexpr double kMenuOpenAgainAfterNewPetMs = 1500;

// True for the eight fledgar keys of the window.
bool isNewPetFledgar(std::string_view key);

void showNewPetSelection();
void removeNewPetSelection();
bool newPetSelectionOpen();
void playSelectionBeam();
// setUpNewPet: puts the current slot's chosen pet on the pet screen and
// writes its starting values (level 1, full health).
void setUpNewPet();

}  // namespace care
