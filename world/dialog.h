#pragma once
// The world's typewriter box. showDialog turns the controls off and types
// the text one byte per 50 ms, from 100 ms after opening; it never closes
// itself: its caller waits for `spitting` to clear, then for its close key,
// and closes it with closeDialog.
#include <string>

#include "engine/display/object.h"

namespace world {

inline constexpr double kDialogFirstStepMs = 100;

engine::GroupPtr showDialog(const std::string& text);
// Removes the open box and stops its typing.
void closeDialog();
// What the box shows now (tests and the callers' checks).
std::string dialogShownText();

}  // namespace world
