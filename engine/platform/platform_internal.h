#pragma once
// Platform state that belongs to one run of the engine.
namespace engine::platform::internal {

// A new engine starts with no exit request and no outbound request.
void startSession();

}  // namespace engine::platform::internal
