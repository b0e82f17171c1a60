#pragma once
// The easing curves (t in 0..1 -> eased fraction), inline for the frame's
// transition step; transition::ease is the same.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/transition.h"

namespace engine::transition::internal {

// sin(z) for |z| <= pi/2, by its series to z^11: within 6e-8 of std::sin
// there (within 1e-11 up to pi/4), and several times cheaper; the sine
// curves were most of what a frame's transitions cost.
inline double sinQuarterTurn(double z) {
  const double z2 = z * z;
  return z * (1 + z2 * (-1.0 / 6 + z2 * (1.0 / 120 + z2 * (-1.0 / 5040 + z2 * (1.0 / 362880 +
         z2 * (-1.0 / 39916800))))));
}

inline double outBounce(double t) {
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
// The eased fraction, inlined where transitions advance.
inline double easeInline(Easing e, double t) {
  using std::numbers::pi;
  t = std::clamp(t, 0.0, 1.0);
  constexpr double c1 = 1.70158, c3 = c1 + 1;
  switch (e) {
    case Easing::Linear: return t;
    // 1 - cos(t pi/2), sin(t pi/2) and (1 - cos(pi t)) / 2, each as a sine
    // of an angle within a quarter turn; the ends are exact.
    case Easing::InSine: return t == 0 || t == 1 ? t : 1 - sinQuarterTurn((1 - t) * pi / 2);
    case Easing::OutSine: return t == 0 || t == 1 ? t : sinQuarterTurn(t * pi / 2);
    case Easing::InOutSine: return t == 0 || t == 1 ? t : (1 + sinQuarterTurn((t - 0.5) * pi)) / 2;
    case Easing::InQuad: return t * t;
    case Easing::OutQuad: return 1 - (1 - t) * (1 - t);
    case Easing::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Easing::InCubic: return t * t * t;
    case Easing::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Easing::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * (2 - 2 * t) / 2;
    case Easing::InExpo: return t == 0 ? 0 : std::pow(2, 10 * t - 10);
    case Easing::OutExpo: return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
    case Easing::InBack: return c3 * t * t * t - c1 * t * t;
    case Easing::OutBack: return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    case Easing::OutBounce: return outBounce(t);
  }
  return t;
}

}  // namespace engine::transition::internal
