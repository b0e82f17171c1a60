#pragma once
// Stands in for the pet screen's startGame until the pet screen exists: the
// start-up branch calls it when the current slot holds a pet.
namespace app {

inline constexpr const char* kPetScreenPlaceholderText = "pet screen";

// Removes bootBackground (if still up) and shows the text "pet screen" in
// the middle of the content area.
void startGamePlaceholder();

}  // namespace app
