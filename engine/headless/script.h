#pragma once
// Scripted input for a run: one event a line,
//   at MS tap X Y
//   at MS touch began|moved|ended X Y
//   at MS key NAME
//   at MS suspend | resume
//   at MS shake
//   at MS text STRING
// Blank lines and lines starting with '#' are skipped.
#include <string>
#include <vector>

#include "engine/core/engine_context.h"

namespace engine::headless {

struct ScriptEvent {
  enum class Kind { Tap, Touch, Key, Suspend, Resume, Shake, Text };
  double ms = 0;
  Kind kind = Kind::Tap;
  TouchPhase phase = TouchPhase::Began;  // touch
  float x = 0, y = 0;                    // tap, touch
  std::string text;                      // key name, typed text
  int line = 0;                          // where it was written
};

struct ParsedScript {
  std::vector<ScriptEvent> events;  // in time order (stable for equal times)
  std::string error;                // "<source>:<line>: <what>" for the first bad line
  bool ok() const { return error.empty(); }
};

ParsedScript parseScript(const std::string& content, const std::string& sourceName);
// Reads and parses a file; a file that cannot be read is an error too.
ParsedScript loadScript(const std::string& path);

// Feeds the events to the engine frame by frame. An event at MS is delivered
// in the first frame whose time reaches MS; a tap or a key press ends one
// frame after it began.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEvent> events);
  // Queues everything due in the frame about to run (call before stepFrame).
  void queueDue(EngineContext& engine);
  bool finished() const { return next_ >= events_.size() && releases_.empty(); }
  // When the last event is due, one frame more when it is a tap or a key
  // (0 when empty).
  double lastMs() const;

 private:
  void deliver(EngineContext& engine, const ScriptEvent& e, bool release);
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  std::vector<ScriptEvent> releases_;  // taps and keys to let go of next frame
};

}  // namespace engine::headless
