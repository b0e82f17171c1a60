#pragma once
// Figures as the benchmarks print them: min / median / p95 of a set of
// samples, and a line that sets a figure beside its budget.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Spread {
  double min = 0, median = 0, p95 = 0;
};

// The CPU time this thread spends in f, in ms: on a shared machine the time
// the thread waits for a processor does not count against what it costs.
template <class F>
double threadCpuMs(F&& f) {
  timespec t0{}, t1{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
  return static_cast<double>(t1.tv_sec - t0.tv_sec) * 1e3 + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e6;
}

inline Spread spreadOf(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  const std::size_t last = samples.size() - 1;
  return {samples.front(), samples[samples.size() / 2], samples[std::min(last, samples.size() * 95 / 100)]};
}

inline std::string format(const Spread& s, const char* unit) {
  char text[96];
  std::snprintf(text, sizeof text, "%.3f / %.3f / %.3f %s", s.min, s.median, s.p95, unit);
  return text;
}

// Prints "what: min / median / p95 unit (budget: median at most B unit)
// OK|OVER" and reports whether the median is within the budget.
inline bool reportAgainstBudget(const std::string& what, const Spread& s, double budget, const char* unit) {
  const bool ok = s.median <= budget;
  std::printf("%s: %s min/median/p95 (budget: median at most %.3f %s) %s\n", what.c_str(), format(s, unit).c_str(),
              budget, unit, ok ? "OK" : "OVER");
  return ok;
}

}  // namespace bench
