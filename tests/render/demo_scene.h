#pragma once
// A small scene that shows the engine working (text in the pixel font, a
// rotating sprite, transitions under way); the runner's tests drive it.

namespace enginetest {

void startDemoScene();

}  // namespace enginetest
