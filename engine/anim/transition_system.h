#pragma once
// The running transitions of one engine, kept in creation order.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/transition.h"
#include "engine/core/handle_table.h"

namespace engine::internal {

class TransitionSystem {
 public:
  // `frame` is the frame under way; a transition first moves in the frame after.
  transition::Handle start(const ObjectPtr& object, transition::Params params, double nowMs, std::uint64_t frame);
  void cancel(std::uint64_t id);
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
  // What the step reads every frame comes first; the step writes nothing
  // here but once a transition starts or ends.
  struct Record {
    Object* raw = nullptr;  // valid while `target` has not expired
    std::weak_ptr<Object> target;
    // The transition's own clock: its time run so far is nowMs - anchorMs
    // while it runs; pausing keeps that time, resuming moves the anchor.
    double anchorMs = 0;
    double time = 0, delay = 0;
    std::uint64_t createdFrame = 0;
    transition::Easing easing = transition::Easing::Linear;
    std::uint8_t mask = 0;  // which properties move
    bool started = false;
    bool paused = false;
    float from[kPropCount] = {};
    float to[kPropCount] = {};
    double pausedRunMs = 0;  // its time run when it was paused
    std::shared_ptr<std::function<void()>> onComplete;
  };
  // Removes the record; its onComplete is dropped unheard.
  void kill(std::uint64_t id);
  static void capture(Record& r, const Object& o);
  static void apply(const Record& r, Object& o, double eased);

  HandleTable<Record> table_;
  std::unordered_map<const Object*, std::size_t> perObject_;
  bool stepping_ = false;
};

}  // namespace engine::internal
