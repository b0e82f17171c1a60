#pragma once
// Puts the built modes into the battle menu's entry table (the others keep
// their stand-ins until they exist).
namespace app {

void installModeEntries();

}  // namespace app
