// The voxa binary: the engine's runner with the game's start-up.
#include "app/startup.h"
#include "engine/launch/run_app.h"

int main(int argc, char** argv) { return engine::runApp(argc, argv, app::startApp); }
