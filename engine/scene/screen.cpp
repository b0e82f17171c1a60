#include "engine/scene/screen.h"

#include "engine/display/display.h"

namespace engine {

Scope& Screen::open(const GroupPtr& parent) {
  close();
  scope_ = Scope::open();
  return start(parent);
}

Scope& Screen::openIn(const Scope& outer, const GroupPtr& parent) {
  close();
  scope_ = outer.child();
  return start(parent);
}

Scope& Screen::start(const GroupPtr& parent) {
  if (!scope_.isOpen()) return scope_;
  group_ = scope_.own(display::newGroup(parent));
  // An outer close takes the group with it; forget it then too.
  scope_.onClose([this] { group_.reset(); });
  return scope_;
}

void Screen::close() {
  scope_.close();
  scope_ = {};
  group_.reset();
}

}  // namespace engine
