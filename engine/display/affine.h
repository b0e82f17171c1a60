#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "engine/display/object.h"

namespace engine {

struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Point apply(Point p) const { return apply(p.x, p.y); }
  // This transform followed by `outer` (outer * this).
  Affine then(const Affine& outer) const {
    return {outer.a * a + outer.c * b,   outer.b * a + outer.d * b,
            outer.a * c + outer.c * d,   outer.b * c + outer.d * d,
            outer.a * tx + outer.c * ty + outer.tx, outer.b * tx + outer.d * ty + outer.ty};
  }
  float determinant() const { return a * d - b * c; }
  // The inverse; a singular transform (a zero scale) gives the identity's
  // translation-only inverse so that callers never divide by zero.
  Affine inverse() const {
    float det = determinant();
    if (det == 0) return {1, 0, 0, 1, -tx, -ty};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

// The axis-aligned box around a local box after a transform.
Bounds transformBounds(const Affine& m, const Bounds& local);

}  // namespace engine
