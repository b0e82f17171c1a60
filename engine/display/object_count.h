#pragma once
// How many display objects are alive, for the engine's live counts.
#include <cstddef>

namespace engine::internal {

std::size_t liveObjectCount();

}  // namespace engine::internal
