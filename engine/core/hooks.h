#pragma once
// What the engine's own modules (renderer, audio, native UI, widgets) plug
// into the frame loop of the current engine. The game does not use these.
#include <cstdint>
#include <functional>

#include "engine/input/events.h"

namespace engine::hooks {

// Runs every frame after the enterFrame listeners and before drawing (audio
// completion runs here). Removal is safe during the frame.
ListenerId addFrameHook(std::function<void(const FrameEvent&)> fn);
void removeFrameHook(ListenerId id);

// The backend's drawing of one frame (step 7); an empty function draws nothing.
void setRenderer(std::function<void()> draw);
bool hasRenderer();

// Runs once when the current engine is destroyed, before its display tree is
// taken down (newest hook first).
void addTeardownHook(std::function<void()> fn);

// A number unique to the current engine; a module that keeps its own state
// can tell from it that a new engine was made.
std::uint64_t contextSerial();

}  // namespace engine::hooks
