/*
 * Sends each printed line to stdout, when echo is on, and to every registered ConsoleCapture; a
 * capture enters the shared list when it is made and leaves it when destroyed.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
std::vector<ConsoleCapture*>& captures() {
  static std::vector<ConsoleCapture*> list;
  return list;
}
bool& echo() {
  static bool on = true;
  return on;
}
}  // namespace

void print(std::string_view line) {
  if (echo()) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed after each line, so output is not left in stdio's buffer if the program dies.
    std::fflush(stdout);
  }
  for (ConsoleCapture* c : captures()) c->lines_.emplace_back(line);
}

void setConsoleEcho(bool on) { echo() = on; }

ConsoleCapture::ConsoleCapture() { captures().push_back(this); }
ConsoleCapture::~ConsoleCapture() {
  auto& list = captures();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool ConsoleCapture::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace engine
