#pragma once
// One id space for every listener, timer, transition and alert, so that an id
// never names two things at once.
#include <cstdint>

namespace engine::internal {

std::uint64_t nextId();

}  // namespace engine::internal
