// The voxa binary: the engine's runner with the game's start function.
#include "app/demo_scene.h"
#include "engine/launch/run_app.h"

int main(int argc, char** argv) { return engine::runApp(argc, argv, app::startDemoScene); }
