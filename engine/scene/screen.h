#pragma once
// A screen is a root group plus the scope that owns everything it starts.
// Opening it again first closes what was open; closing it is the whole
// teardown.
//
//   engine::Screen battleScreen;
//   auto& s = battleScreen.open();               // root group + scope
//   s.after(100, [] { runOfflineBattle(); });
//   battleScreen.close();                        // timers, listeners, objects: gone
//
// A panel opened on a screen is a Screen opened inside the outer scope
// (openIn), so it closes with its own close or with the outer one.
#include "engine/display/object.h"
#include "engine/scene/scope.h"

namespace engine {

class Screen {
 public:
  Screen() = default;
  ~Screen() { close(); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // A new root group in `parent` (the stage when null) and a new scope.
  Scope& open(const GroupPtr& parent = nullptr);
  // The same, with the scope nested in `outer`: it closes with `outer`. When
  // `outer` is closed, the screen opens closed and its group is not made.
  Scope& openIn(const Scope& outer, const GroupPtr& parent = nullptr);
  void close();
  bool isOpen() const { return scope_.isOpen(); }

  Scope& scope() { return scope_; }
  // The root group (null while closed).
  const GroupPtr& group() const { return group_; }

 private:
  Scope& start(const GroupPtr& parent);
  Scope scope_{};
  GroupPtr group_{};
};

}  // namespace engine
