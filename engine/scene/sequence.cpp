#include "engine/scene/sequence.h"

#include <utility>

namespace engine {

// One run of a started sequence: the steps, where it stands, and the child
// scope it runs in.
struct Sequence::Run : std::enable_shared_from_this<Run> {
  Scope scope;
  std::vector<Step> steps;
  int timesLeft = 1;  // 0: endless
  std::size_t next = 0;

  void advance() {
    // Call steps run one after another in this frame; a wait or a move
    // hands over to the frame loop and comes back here when it ends.
    while (scope.isOpen()) {
      if (next == steps.size()) {
        if (timesLeft == 1 || steps.empty()) {
          scope.close();
          return;
        }
        if (timesLeft > 1) --timesLeft;
        next = 0;
      }
      Step& step = steps[next++];
      switch (step.kind) {
        case Step::Kind::Call:
          if (step.fn) step.fn();
          break;
        case Step::Kind::Wait:
          scope.after(step.ms, [self = shared_from_this()] { self->advance(); });
          return;
        case Step::Kind::To: {
          auto params = step.params;
          auto own = params.onComplete;
          params.onComplete = [self = shared_from_this(), own] {
            if (own) own();
            self->advance();
          };
          if (!scope.transitionTo(step.object, std::move(params))) continue;  // no object: nothing to wait for
          return;
        }
      }
    }
  }
};

Sequence& Sequence::wait(double ms) {
  steps_.push_back({.kind = Step::Kind::Wait, .ms = ms});
  return *this;
}

Sequence& Sequence::call(std::function<void()> fn) {
  steps_.push_back({.kind = Step::Kind::Call, .fn = std::move(fn)});
  return *this;
}

Sequence& Sequence::to(const ObjectPtr& object, transition::Params params) {
  steps_.push_back({.kind = Step::Kind::To, .object = object, .params = std::move(params)});
  return *this;
}

Sequence& Sequence::repeat(int times) {
  times_ = times < 0 ? 0 : times;
  return *this;
}

Scope Sequence::start() {
  auto run = std::make_shared<Run>();
  run->scope = outer_.child();
  run->steps = std::move(steps_);
  run->timesLeft = times_;
  steps_.clear();
  if (!run->scope.isOpen()) return run->scope;
  // The run lives in the callbacks it arms; closing its scope drops them,
  // and with them the run.
  Scope scope = run->scope;
  run->advance();
  return scope;
}

}  // namespace engine
