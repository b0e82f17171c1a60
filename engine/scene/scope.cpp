/*
 * Ties timers, transitions, listeners and display objects to the lifetime of one shared State. A
 * start method refuses when the scope is closed, wraps its callback with guarded, hands it to the
 * engine and records the returned handle or id, which closeNow later uses to undo the work. A
 * parent holds its children strongly and a child points back weakly, so closing runs down the tree
 * without an ownership cycle. The open flag decides everything: once it is false, nothing new is
 * recorded and wrapped callbacks do nothing.
 */
#include "engine/scene/scope.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/display/display.h"
#include "engine/scene/sequence.h"

namespace engine {

struct Scope::State : std::enable_shared_from_this<State> {
  struct ObjectListener {
    std::weak_ptr<Object> object;
    ListenerId id = 0;
  };

  bool open = true;
  std::weak_ptr<State> parent;
  std::vector<std::shared_ptr<State>> children;
  std::vector<timer::Handle> timers;
  std::vector<transition::Handle> transitions;
  std::vector<ListenerId> runtimeListeners;
  // A subset kept for counts() alone; the ids are also in runtimeListeners, so removal goes
  // through that list and this one is only kept in step with it.
  std::vector<ListenerId> frameListeners;  // those of runtimeListeners that are per-frame
  std::vector<ObjectListener> objectListeners;
  std::vector<std::weak_ptr<Object>> objects;
  std::vector<std::function<void()>> closeFns;
  // Finished handles and gone objects are dropped once the lists double, so
  // a long-lived scope that arms many short timers stays small.
  std::size_t pruneAt = 16;

  // Runs when the last strong reference goes. A nested scope is still referenced by its open
  // parent, so dropping every handle to it does not close it.
  ~State() { closeNow(); }

  void prune() {
    const std::size_t size = timers.size() + transitions.size() + objects.size() + objectListeners.size();
    // Sweeping only at the threshold keeps the cost per added entry low. With 20 entries left the
    // next sweep waits for 40; with 6 left it waits for 16, the floor.
    if (size < pruneAt) return;
    std::erase_if(timers, [](timer::Handle h) { return !timer::isActive(h); });
    std::erase_if(transitions, [](transition::Handle h) { return !transition::isActive(h); });
    std::erase_if(objects, [](const std::weak_ptr<Object>& o) {
      auto object = o.lock();
      return !object || object->isRemoved();
    });
    std::erase_if(objectListeners, [](const ObjectListener& l) {
      auto object = l.object.lock();
      return !object || object->isRemoved();
    });
    const std::size_t left = timers.size() + transitions.size() + objects.size() + objectListeners.size();
    pruneAt = std::max<std::size_t>(16, left * 2);
  }

  void closeNow() {
    if (!open) return;
    // Cleared before any teardown, so a nested close returns at once and a function run below
    // cannot add to lists that are being emptied.
    open = false;
    // Children first, newest first; each one detaches itself from us.
    while (!children.empty()) {
      auto child = children.back();
      children.pop_back();
      // The child is already off the list, so its back link is cut to keep its own closeNow from
      // searching this one.
      child->parent.reset();
      child->closeNow();
    }
    // Each list is moved out before it is walked, so code reached from these calls that comes back
    // to this scope, such as removeListener, finds an empty list and cannot disturb the loop.
    for (auto h : std::exchange(timers, {})) timer::cancel(h);
    for (auto h : std::exchange(transitions, {})) transition::cancel(h);
    for (auto id : std::exchange(runtimeListeners, {})) runtime::removeListener(id);
    frameListeners.clear();
    for (const auto& l : std::exchange(objectListeners, {})) {
      if (auto object = l.object.lock()) object->removeListener(l.id);
    }
    auto fns = std::exchange(closeFns, {});
    for (auto it = fns.rbegin(); it != fns.rend(); ++it) {
      if (*it) (*it)();
    }
    auto owned = std::exchange(objects, {});
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) display::remove(it->lock());
    // Reached with a parent only when this scope closes on its own. The erase may drop the
    // parent's reference, so the caller must hold another one, as Scope::close does, for the
    // members to stay valid afterwards.
    if (auto p = parent.lock()) {
      std::erase_if(p->children, [this](const std::shared_ptr<State>& c) { return c.get() == this; });
    }
    parent.reset();
  }

  // Wraps a callback so that it does nothing once this scope is closed.
  template <class Fn>
  auto guarded(Fn fn) {
    // The wrapper holds the State weakly; a strong reference would let a pending timer or listener
    // keep its own scope alive.
    return [weak = weak_from_this(), fn = std::move(fn)](auto&&... args) {
      using Result = decltype(fn(std::forward<decltype(args)>(args)...));
      // Strong for the length of the call, so the callback may close the scope or drop its last
      // handle while it runs.
      auto self = weak.lock();
      if (!self || !self->open) {
        if constexpr (std::is_same_v<Result, void>) return;
        else return Result{};
      }
      return fn(std::forward<decltype(args)>(args)...);
    };
  }
};

Scope Scope::open() { return Scope(std::make_shared<State>()); }

Scope Scope::child() const {
  // A closed scope gives a handle without a State, on which each start method returns early.
  if (!isOpen()) return {};
  auto c = std::make_shared<State>();
  c->parent = state_;
  state_->children.push_back(c);
  return Scope(std::move(c));
}

void Scope::close() const {
  if (!state_) return;
  // Keep the state alive through the close, even if the last handle to it is
  // dropped by one of the functions it runs.
  auto keep = state_;
  keep->closeNow();
}

bool Scope::isOpen() const { return state_ && state_->open; }

timer::Handle Scope::after(double ms, std::function<void()> fn, int iterations) const {
  if (!isOpen() || !fn) return {};
  state_->prune();
  // An empty fn has to be refused before this point, because the wrapper around it would count as
  // a callable function and fail when called.
  auto handle = timer::after(ms, state_->guarded(std::move(fn)), iterations);
  state_->timers.push_back(handle);
  return handle;
}

transition::Handle Scope::transitionTo(const ObjectPtr& object, transition::Params params) const {
  if (!isOpen() || !object) return {};
  state_->prune();
  // Wrapped only when set, so that a transition without a completion function still has none.
  if (params.onComplete) params.onComplete = state_->guarded(std::move(params.onComplete));
  auto handle = transition::to(object, std::move(params));
  state_->transitions.push_back(handle);
  return handle;
}

namespace {
// Shared path of the runtime-wide listeners: wrap, add, then record the id. An id of 0 means that
// nothing was added, and it is not recorded.
template <class Fn, class Add>
ListenerId addRuntime(Scope::State* state, Fn fn, Add add) {
  if (!fn) return 0;
  auto id = add(state->guarded(std::move(fn)));
  if (id) state->runtimeListeners.push_back(id);
  return id;
}
}  // namespace

ListenerId Scope::onEnterFrame(FrameListener fn) const {
  if (!isOpen()) return 0;
  auto id = addRuntime(state_.get(), std::move(fn), [](FrameListener f) { return runtime::addEnterFrameListener(std::move(f)); });
  if (id) state_->frameListeners.push_back(id);
  return id;
}

ListenerId Scope::onKey(KeyListener fn) const {
  if (!isOpen()) return 0;
  return addRuntime(state_.get(), std::move(fn), [](KeyListener f) { return runtime::addKeyListener(std::move(f)); });
}

ListenerId Scope::onSystem(SystemListener fn) const {
  if (!isOpen()) return 0;
  return addRuntime(state_.get(), std::move(fn), [](SystemListener f) { return runtime::addSystemListener(std::move(f)); });
}

ListenerId Scope::onAccelerometer(AccelerometerListener fn) const {
  if (!isOpen()) return 0;
  return addRuntime(state_.get(), std::move(fn),
                    [](AccelerometerListener f) { return runtime::addAccelerometerListener(std::move(f)); });
}

ListenerId Scope::onTouch(TouchListener fn) const {
  if (!isOpen()) return 0;
  return addRuntime(state_.get(), std::move(fn), [](TouchListener f) { return runtime::addTouchListener(std::move(f)); });
}

template <class Target, class Fn, class Add>
ListenerId Scope::addObjectListener(const std::shared_ptr<Target>& object, Fn fn, Add add) const {
  if (!isOpen() || !object || object->isRemoved() || !fn) return 0;
  state_->prune();
  auto id = add(object, state_->guarded(std::move(fn)));
  // The object is held weakly, so listening to it does not prolong its life.
  if (id) state_->objectListeners.push_back({object, id});
  return id;
}

ListenerId Scope::onTouch(const ObjectPtr& object, TouchListener fn) const {
  return addObjectListener(object, std::move(fn), [](const ObjectPtr& o, TouchListener f) {
    return o->addTouchListener(std::move(f));
  });
}

ListenerId Scope::onTap(const ObjectPtr& object, TapListener fn) const {
  return addObjectListener(object, std::move(fn), [](const ObjectPtr& o, TapListener f) {
    return o->addTapListener(std::move(f));
  });
}

ListenerId Scope::onSprite(const std::shared_ptr<Sprite>& sprite, SpriteListener fn) const {
  return addObjectListener(sprite, std::move(fn), [](const std::shared_ptr<Sprite>& o, SpriteListener f) {
    return o->addSpriteListener(std::move(f));
  });
}

// Looks through the runtime ids first, then the object ones. An id found in neither, including one
// that belongs to a child scope, changes nothing.
void Scope::removeListener(ListenerId id) const {
  if (!state_ || !id) return;
  auto& runtimeIds = state_->runtimeListeners;
  if (auto it = std::find(runtimeIds.begin(), runtimeIds.end(), id); it != runtimeIds.end()) {
    runtimeIds.erase(it);
    std::erase(state_->frameListeners, id);
    runtime::removeListener(id);
    return;
  }
  auto& objectIds = state_->objectListeners;
  auto it = std::find_if(objectIds.begin(), objectIds.end(), [id](const State::ObjectListener& l) { return l.id == id; });
  if (it == objectIds.end()) return;
  // When the object is already gone there is nothing to detach from, and only the record is
  // dropped.
  if (auto object = it->object.lock()) object->removeListener(id);
  objectIds.erase(it);
}

void Scope::ownObject(const ObjectPtr& object) const {
  if (!object) return;
  if (!isOpen()) {
    // Nothing may outlive a closed scope: what it is handed goes at once.
    display::remove(object);
    return;
  }
  state_->prune();
  // Owning means removal at close, not keeping alive: the reference is weak, so someone else must
  // hold the object.
  state_->objects.push_back(object);
}

void Scope::onClose(std::function<void()> fn) const {
  if (!fn) return;
  // On a closed scope the function is dropped without being run.
  if (!isOpen()) return;
  state_->closeFns.push_back(std::move(fn));
}

Sequence Scope::sequence() const { return Sequence(*this); }

Scope::Counts Scope::counts() const {
  Counts c;
  if (!isOpen()) return c;
  const State& s = *state_;
  // Finished timers stay listed until the next prune, so active ones are counted rather than the
  // list's size.
  c.timers = static_cast<std::size_t>(std::count_if(s.timers.begin(), s.timers.end(), [](auto h) { return timer::isActive(h); }));
  c.transitions = static_cast<std::size_t>(
      std::count_if(s.transitions.begin(), s.transitions.end(), [](auto h) { return transition::isActive(h); }));
  c.listeners = s.runtimeListeners.size() +
                static_cast<std::size_t>(std::count_if(s.objectListeners.begin(), s.objectListeners.end(), [](const auto& l) {
                  auto o = l.object.lock();
                  return o && !o->isRemoved();
                }));
  c.objects = static_cast<std::size_t>(std::count_if(s.objects.begin(), s.objects.end(), [](const auto& w) {
    auto o = w.lock();
    return o && !o->isRemoved();
  }));
  c.children = s.children.size();
  c.frameListeners = s.frameListeners.size();
  for (const auto& child : s.children) {
    // Recursion adds whole subtrees: two children, one of which has a child of its own, give a
    // children count of 3.
    auto cc = Scope(child).counts();
    c.timers += cc.timers;
    c.transitions += cc.transitions;
    c.listeners += cc.listeners;
    c.objects += cc.objects;
    c.children += cc.children;
    c.frameListeners += cc.frameListeners;
  }
  return c;
}

}  // namespace engine
