#pragma once
// A scope owns what is started through it: timers, transitions, per-frame,
// key, system, accelerometer and touch listeners, and display objects.
// Closing it cancels and removes all of them, and a callback armed through a
// scope never runs once that scope is closed, so callers need no liveness
// guard of their own.
//
//   engine::Scope panel = screen.child();        // closes with the screen
//   panel.after(100, [] { ... });                // never runs after a close
//   panel.transitionTo(card, {.time = 200, .x = 320});
//   panel.own(display::newGroup());              // removed at close
//   panel.close();                               // everything above: gone
//
// A Scope is a small handle: copies name the same scope. A default-made
// handle names no scope and behaves as a closed one (every call does
// nothing and returns an empty handle). A scope that no handle names any
// longer, and that no parent keeps, closes itself.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/anim/transition.h"
#include "engine/display/object.h"
#include "engine/display/sprite.h"
#include "engine/input/events.h"
#include "engine/time/timer.h"

namespace engine {

class Sequence;

class Scope {
 public:
  // A handle to no scope (closed).
  Scope() = default;
  // A new open scope with no parent.
  static Scope open();

  // A new open scope nested in this one: it closes with this one, or on its
  // own. A child of a closed scope is born closed.
  Scope child() const;

  // Cancels and removes everything the scope and its children own, in this
  // order: the children (newest first), timers, transitions and listeners,
  // then the onClose functions (newest first), then the owned display
  // objects (newest first). Closing again, or from inside one of its own
  // callbacks, is safe.
  void close() const;
  bool isOpen() const;
  explicit operator bool() const { return isOpen(); }
  // The same scope (not merely equal contents).
  friend bool operator==(const Scope& a, const Scope& b) { return a.state_ == b.state_; }

  // --- what the scope starts ---
  timer::Handle after(double ms, std::function<void()> fn, int iterations = 1) const;
  // The transition's onComplete runs only while the scope is open.
  transition::Handle transitionTo(const ObjectPtr& object, transition::Params params) const;
  ListenerId onEnterFrame(FrameListener fn) const;
  ListenerId onKey(KeyListener fn) const;
  ListenerId onSystem(SystemListener fn) const;
  ListenerId onAccelerometer(AccelerometerListener fn) const;
  // Touches that no object took (screen-wide).
  ListenerId onTouch(TouchListener fn) const;
  // A touch or tap listener on an object, which may belong to someone else:
  // the close takes the listener off and leaves the object alone.
  ListenerId onTouch(const ObjectPtr& object, TouchListener fn) const;
  ListenerId onTap(const ObjectPtr& object, TapListener fn) const;
  // A sprite's animation events (began, next, loop, ended), likewise.
  ListenerId onSprite(const std::shared_ptr<Sprite>& sprite, SpriteListener fn) const;
  // Takes off one listener this scope added (of any kind); others do nothing.
  void removeListener(ListenerId id) const;

  // Display objects removed at close. Returns the object, so a maker call can
  // be wrapped: auto card = scope.own(display::newRect(...)).
  template <class T>
  std::shared_ptr<T> own(std::shared_ptr<T> object) const {
    static_assert(std::is_base_of_v<Object, T>);
    ownObject(object);
    return object;
  }
  // Runs at close (newest first), after the timers, transitions and
  // listeners are gone and before the owned objects are removed.
  void onClose(std::function<void()> fn) const;

  // Chained steps run in a child scope of this one (see sequence.h).
  Sequence sequence() const;

  // What the scope holds now, children included (tests look for orphans).
  // frameListeners counts the per-frame ones among the listeners.
  struct Counts {
    std::size_t timers = 0, transitions = 0, listeners = 0, objects = 0, children = 0, frameListeners = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
  };
  Counts counts() const;

  struct State;

 private:
  explicit Scope(std::shared_ptr<State> state) : state_(std::move(state)) {}
  void ownObject(const ObjectPtr& object) const;
  // A listener on someone's object, taken off at close.
  template <class Target, class Fn, class Add>
  ListenerId addObjectListener(const std::shared_ptr<Target>& object, Fn fn, Add add) const;
  std::shared_ptr<State> state_;
};

}  // namespace engine
