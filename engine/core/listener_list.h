#pragma once
// An ordered list of listeners that stays safe while it is being dispatched:
// a listener removed during dispatch (itself included) is not called again,
// and one added during dispatch waits for the next dispatch.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/ids.h"
#include "engine/core/types.h"

namespace engine::internal {

template <class Fn>
class ListenerList {
 public:
  ListenerId add(Fn fn) {
    if (!fn) return 0;
    auto node = std::make_shared<Node>(Node{nextId(), std::move(fn), true});
    entries_.push_back(node);
    return node->id;
  }

  bool remove(ListenerId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& n) { return n->id == id; });
    if (it == entries_.end()) return false;
    (*it)->alive = false;
    entries_.erase(it);
    return true;
  }

  std::size_t size() const { return entries_.size(); }

  // Drops every listener (their captures are released after the list is empty).
  void clear() {
    auto old = std::move(entries_);
    entries_.clear();
    for (auto& n : old) n->alive = false;
  }

  // Calls `call(fn)` for each listener in order; stops at the first that
  // returns true and reports whether one did.
  template <class Call>
  bool dispatchUntil(Call&& call) {
    if (entries_.empty()) return false;
    const auto snapshot = entries_;
    for (const auto& n : snapshot) {
      if (!n->alive) continue;
      if (call(n->fn)) return true;
    }
    return false;
  }

  template <class Call>
  void dispatchAll(Call&& call) {
    dispatchUntil([&](Fn& fn) {
      call(fn);
      return false;
    });
  }

 private:
  struct Node {
    ListenerId id;
    Fn fn;
    bool alive;
  };
  std::vector<std::shared_ptr<Node>> entries_;
};

}  // namespace engine::internal
