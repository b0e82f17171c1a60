#include "engine/anim/easing.h"

namespace engine::transition {

double ease(Easing e, double t) { return internal::easeInline(e, t); }

}  // namespace engine::transition
