#pragma once
// The console: every diagnostic line the game writes goes through here, so
// tests can read back exactly what was printed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one console line (to stdout, and to any capture that is installed).
void print(std::string_view line);

// Captures console lines while alive; nested captures all receive the lines.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;  // an exact line
  void clear() { lines_.clear(); }

 private:
  friend void print(std::string_view);
  std::vector<std::string> lines_;
};

// When false, print() still feeds captures but writes nothing to stdout
// (tests turn stdout echo off to keep their output readable).
void setConsoleEcho(bool echo);

}  // namespace engine
