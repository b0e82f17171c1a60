#pragma once
// Chained steps that read like a timeline: wait, then move, then call.
//
//   scope.sequence()
//       .wait(200)
//       .to(button, {.time = 100, .x = 40})     // waits for the move to end
//       .to(button, {.time = 100, .x = -40})
//       .call([] { resumeCareTick(); })
//       .start();
//
// A call step runs in the same frame as the end of the step before it; a
// wait step ends on the first frame at or after its time, like a timer. The
// steps run in a child scope of the scope that made the sequence: start()
// returns it, and closing it (or the outer scope) stops the steps that are
// left, with the transition under way.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/transition.h"
#include "engine/display/object.h"
#include "engine/scene/scope.h"

namespace engine {

class Sequence {
 public:
  explicit Sequence(Scope outer) : outer_(std::move(outer)) {}

  Sequence& wait(double ms);
  Sequence& call(std::function<void()> fn);
  // A transition that the sequence waits for; its own onComplete runs first.
  Sequence& to(const ObjectPtr& object, transition::Params params);
  // Runs the steps so far `times` times in all (0: until the scope closes).
  Sequence& repeat(int times);

  // Starts the steps; the returned scope runs them.
  Scope start();

 private:
  struct Step {
    enum class Kind { Wait, Call, To } kind;
    double ms = 0;
    std::function<void()> fn{};
    ObjectPtr object{};
    transition::Params params{};
  };
  struct Run;
  Scope outer_;
  std::vector<Step> steps_;
  int times_ = 1;
};

}  // namespace engine
