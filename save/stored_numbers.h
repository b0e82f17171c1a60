#pragma once
// Arithmetic on numbers read from a save. A file may hold any value a number
// can (edited by hand, or damaged), so a step from a stored value must never
// overflow: counters stop at their largest value instead of wrapping.
#include <cstdint>
#include <limits>

namespace save {

// value + step, held at the ends of int's range.
constexpr int saturatingAdd(int value, int step) {
  int sum = 0;
  if (!__builtin_add_overflow(value, step, &sum)) return sum;
  return step > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// |a - b| of two clock readings in whole seconds, exact while it fits a
// double's 53 bits and never overflowing however far apart they are.
inline double secondsBetween(std::int64_t a, std::int64_t b) {
  const __int128 difference = static_cast<__int128>(a) - static_cast<__int128>(b);
  return static_cast<double>(difference < 0 ? -difference : difference);
}

}  // namespace save
