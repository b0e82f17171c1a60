#include "world/visit_state.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/hooks.h"

namespace world {
namespace {
std::unique_ptr<WorldVisit>& held() {
  static std::unique_ptr<WorldVisit> v;
  return v;
}
}  // namespace

WorldVisit* visit() { return held().get(); }

WorldVisit& currentVisit() {
  if (!held()) {
    std::fprintf(stderr, "world: no visit under way\n");
    std::abort();
  }
  return *held();
}

WorldRun& worldRun() {
  static WorldRun run;
  return run;
}

namespace internal {
WorldVisit& makeVisit() {
  if (held()) held()->screen.close();
  held() = std::make_unique<WorldVisit>();
  // A visit never outlives its engine (tests make one engine each).
  engine::hooks::addTeardownHook([raw = held().get()] {
    if (held().get() == raw) held().reset();
  });
  return *held();
}
void dropVisit() { held().reset(); }
}  // namespace internal

}  // namespace world
