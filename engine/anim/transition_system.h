#pragma once
// The running transitions of one engine, kept in creation order.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/transition.h"
#include "engine/core/handle_table.h"

namespace engine::internal {

class TransitionSystem {
 public:
  TransitionSystem() = default;
  TransitionSystem(const TransitionSystem&) = delete;
  TransitionSystem& operator=(const TransitionSystem&) = delete;
  ~TransitionSystem() { clear(); }

  // `frame` is the frame under way; a transition first moves in the frame after.
  transition::Handle start(const ObjectPtr& object, transition::Params params, double nowMs, std::uint64_t frame);
  void cancel(std::uint64_t id);
  // Every transition of that object; also called by an object as it is
  // destroyed.
  void cancelObject(const Object* object);
  void pause(std::uint64_t id, double nowMs);
  void resume(std::uint64_t id, double nowMs);
  void pauseAll(double nowMs);
  void resumeAll(double nowMs);
  bool isActive(std::uint64_t id) const;
  std::size_t activeCount() const { return table_.liveCount(); }
  // Advances every transition that existed when the step began; those that
  // finish get their final values and then their onComplete, in creation order.
  void step(double nowMs, std::uint64_t frame);
  void clear();

 private:
  enum Prop { X, Y, Alpha, XScale, YScale, Rotation, Width, Height, kPropCount };
  // What the step reads every frame comes first; it writes nothing here but
  // once a transition starts or ends. Records stay small: the step visits
  // every one of them every frame.
  struct Record {
    // Alive as long as the record: an object that goes cancels its
    // transitions (see Object::transitions_), and removing one does too.
    Object* target = nullptr;
    // The transition's own clock. While it runs: when its change begins (its
    // start plus its delay). While paused: the time run since then, negative
    // within the delay; resuming turns it back.
    double clockMs = 0;
    double time = 0;
    double perMs = 0;  // 1 / time: a product costs less than a quotient
    // Only ever compared with the frame under way, so its low bits serve.
    std::uint32_t createdFrame = 0;
    transition::Easing easing = transition::Easing::Linear;
    std::uint8_t mask = 0;  // which properties move
    bool started = false;   // `from` holds the values at the change's beginning
    bool paused = false;
    float from[kPropCount] = {};
    float to[kPropCount] = {};
  };
  // Removes the record; its onComplete is dropped unheard.
  void kill(std::uint64_t id);
  std::function<void()> takeOnComplete(std::uint64_t id);
  void compactUnlessWalking();
  static void capture(Record& r, const Object& o);
  [[gnu::always_inline]] static inline void apply(const Record& r, Object& o, double eased);

  HandleTable<Record> table_;
  // Each record's onComplete, by its slot: kept out of the records, which
  // the step reads every frame and compacting moves.
  std::vector<std::function<void()>> onComplete_;
  bool stepping_ = false;
  // Walks of the table under way (the step, cancelling an object's, resuming
  // all); an onComplete dropped during one can start another. The table is
  // compacted only outside them, so their indices stay good.
  int walks_ = 0;
};

}  // namespace engine::internal
