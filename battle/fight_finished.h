#pragma once
// The end of the battle in force. Each battle (offline, online) installs its
// own end when it starts, so the one installed last is that of the battle
// that is ending; the evolution cut-scene ends a battle through it.
#include <functional>

namespace battle {

// Installs the end of the battle that starts now (replacing the one before).
void installFightFinished(std::function<void()> end);
// Runs the installed end; does nothing when no battle has installed one.
void fightFinished();

}  // namespace battle
