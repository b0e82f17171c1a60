#pragma once
// The game binary's main loop, in a window or headless. The game hands over
// its start function; everything else (flags, backends, scripted input,
// screenshots, stopping) is the engine's.
#include <functional>

namespace engine {

// Parses the command line, makes the engine, calls start() once, sends
// applicationStart and runs frames until the window closes, the game asks to
// exit, --frames / --ms are used up, or SIGTERM or SIGINT arrives. Each of
// these ends the run as the application's exit: one last frame delivers
// applicationExit (unless the app is suspended). Returns the process exit status:
// 0 done, 1 a run-time failure (no window, a screenshot not written), 2 a bad
// command line or script.
int runApp(int argc, char** argv, std::function<void()> start);

}  // namespace engine
