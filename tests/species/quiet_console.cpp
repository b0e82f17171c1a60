// Console lines still reach every capture; they are just not echoed, so the
// test output stays readable.
#include "engine/core/log.h"

namespace {
const bool kQuiet = [] {
  engine::setConsoleEcho(false);
  return true;
}();
}  // namespace
