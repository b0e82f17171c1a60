#pragma once
// The world's controls: the D-pad's four arrows and the A and B buttons.
// Their flags are held flags: set on "began", cleared on "ended". The
// controls make no beep and take every touch that reaches them.
#include "engine/display/object.h"

namespace world {

engine::GroupPtr createDpad();
engine::GroupPtr createABButtons();

bool onUpTouch(const engine::TouchEvent& event);
bool onRightTouch(const engine::TouchEvent& event);
bool onDownTouch(const engine::TouchEvent& event);
bool onLeftTouch(const engine::TouchEvent& event);
bool onAButtonState(const engine::TouchEvent& event);
bool onBButtonState(const engine::TouchEvent& event);

// Every handler of the start-up (arrows, A, B, exit bar), and the arrows'
// alone, which a map change takes off and puts back.
void attachControls();
void attachArrows();
void detachArrows();

}  // namespace world
