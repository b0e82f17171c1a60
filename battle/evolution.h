#pragma once
// The evolution cut-scene: the current pet becomes its next form (the one
// setNewZindle chooses) over about 18 s of a black screen. Particles stream
// towards the pet, the old form's white silhouette fades in, the old and new
// silhouettes flicker faster and faster, a white beam opens across the
// screen, and the new form stands revealed. The scene saves happiness 6 and
// the new form's stats; whether the pet may evolve is the caller's test.
//
// After a battle the scene ends the battle through fightFinished(); the
// runner passes noFightFinished and brings the pet screen back itself once
// isVOXAVOLVING (battle/growth.h) is false. isBusy stays set after the scene
// for the caller to clear.
#include <optional>
#include <string_view>

namespace battle {

// Returns at once, with isVOXAVOLVING already true and the new species
// already saved. `target` is accepted for the callers' sake and ignored: the
// new form is always the one setNewZindle chooses.
void voxavolve(std::optional<std::string_view> target = std::nullopt, bool noFightFinished = false);

// Ends a running scene at once, as a player leaving it: its scope closes
// with everything it made and started (its song stops), what its later
// steps would have stored is stored (happiness 6, the new form's stats),
// isVOXAVOLVING clears and nothing of the battle's end runs. The caller
// rebuilds the pet sprite (the species is already the new form's) and
// clears isBusy. Does nothing when no scene runs.
void endVoxavolve();

}  // namespace battle
