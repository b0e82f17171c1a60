// Linked straight into every test program (not through a library, so the
// linker always keeps it): the process environment the tests expect.
#include <cstdlib>

namespace {
// No display and a silent sound device that still decodes, so sounds have
// their real lengths. A value already set by the caller wins.
const bool kEnvironmentReady = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("UBSAN_OPTIONS", "print_stacktrace=1", 0);
  return true;
}();
}  // namespace
