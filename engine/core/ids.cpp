/*
 * Counts up from 1, so 0 can stand for none.
 */
#include "engine/core/ids.h"

namespace engine::internal {

std::uint64_t nextId() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace engine::internal
