#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/transition.h"

namespace engine::transition {
namespace {
double outBounce(double t) {
  constexpr double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}
}  // namespace

double ease(Easing e, double t) {
  using std::numbers::pi;
  t = std::clamp(t, 0.0, 1.0);
  constexpr double c1 = 1.70158, c3 = c1 + 1;
  switch (e) {
    case Easing::Linear: return t;
    case Easing::InSine: return 1 - std::cos(t * pi / 2);
    case Easing::OutSine: return std::sin(t * pi / 2);
    case Easing::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Easing::InQuad: return t * t;
    case Easing::OutQuad: return 1 - (1 - t) * (1 - t);
    case Easing::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Easing::InCubic: return t * t * t;
    case Easing::OutCubic: return 1 - std::pow(1 - t, 3);
    case Easing::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Easing::InExpo: return t == 0 ? 0 : std::pow(2, 10 * t - 10);
    case Easing::OutExpo: return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
    case Easing::InBack: return c3 * t * t * t - c1 * t * t;
    case Easing::OutBack: return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    case Easing::OutBounce: return outBounce(t);
  }
  return t;
}

}  // namespace engine::transition
