#pragma once
// A small scene that shows the engine working (text in the pixel font, a
// rotating sprite, transitions under way) until the game's start-up takes over.

namespace app {

void startDemoScene();

}  // namespace app
