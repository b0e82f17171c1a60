/*
 * Clamps t to 0..1 and eases it, for callers elsewhere.
 */
#include "engine/anim/easing.h"

namespace engine::transition {

double ease(Easing e, double t) { return internal::easeExact(e, t); }

}  // namespace engine::transition
