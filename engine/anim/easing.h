#pragma once
// The easing curves (t in 0..1 -> eased fraction), inline for the frame's
// transition step; transition::ease is the same with exact ends.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/transition.h"

namespace engine::transition::internal {

// sin(z) for |z| <= pi/2 by an odd polynomial of degree 7 fitted for the
// least worst error there (6.8e-7 of std::sin) while meeting 1 at pi/2 (so
// the curves pass their ends by no more than 3e-10, lost in a float),
// evaluated in two halves that run side by side. The sine curves were most
// of what a frame's transitions cost.
inline double sinQuarterTurn(double z) {
  const double w = z * z, w2 = w * w;
  const double low = 0.9999961797085763 + w * -0.16664653991267564;
  const double high = 0.008304652928959459 + w * -0.00018319122336358745;
  return z * (low + w2 * high);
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
// The eased fraction, inlined where transitions advance; there t never
// reaches 1 (an ending transition takes its final values), so the ends get
// no special care: the sine curves' may be off by a rounding.
inline double easeWithin(Easing e, double t) {
  using std::numbers::pi;
  t = std::clamp(t, 0.0, 1.0);
  constexpr double c1 = 1.70158, c3 = c1 + 1;
  switch (e) {
    case Easing::Linear: return t;
    // 1 - cos(t pi/2), sin(t pi/2) and (1 - cos(pi t)) / 2, each as a sine
    // of an angle within a quarter turn.
    case Easing::InSine: return 1 - sinQuarterTurn((1 - t) * pi / 2);
    case Easing::OutSine: return sinQuarterTurn(t * pi / 2);
    case Easing::InOutSine: return (1 + sinQuarterTurn((t - 0.5) * pi)) / 2;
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

// The same with both ends exact, as transition::ease gives it.
inline double easeExact(Easing e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t == 0 || t == 1 ? t : easeWithin(e, t);
}

}  // namespace engine::transition::internal
