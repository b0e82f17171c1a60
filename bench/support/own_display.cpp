/*
 * Settles DISPLAY for the process: a non-empty value is kept, otherwise an Xvfb child is spawned,
 * the number it reports through a pipe is exported, and the destructor terminates and reaps it.
 * SDL's video has to start after the constructor, which is what sets DISPLAY.
 */
#include "bench/support/own_display.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace bench {

OwnDisplay::OwnDisplay() {
  if (const char* display = ::getenv("DISPLAY"); display && *display) {
    ok_ = true;
    description_ = std::string("display ") + display;
    return;
  }
  int fds[2];
  if (::pipe(fds) != 0) return;
  // Xvfb picks a free display number and writes it to the pipe once it is ready.
  std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = ::posix_spawnp(&server_, "Xvfb", nullptr, nullptr, argv.data(), environ);
  ::close(fds[1]);
  if (spawned != 0) {
    server_ = -1;
    ::close(fds[0]);
    return;
  }
  // Our write end is closed by now, so a server that exits before reporting gives end of file, an
  // empty number and ok_ left false.
  std::string number;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) return;
  ::setenv("DISPLAY", (":" + number).c_str(), 1);
  ok_ = true;
  description_ = "Xvfb :" + number + " (started for this run)";
}

OwnDisplay::~OwnDisplay() {
  if (server_ <= 0) return;
  ::kill(server_, SIGTERM);
  int status = 0;
  ::waitpid(server_, &status, 0);
}

}  // namespace bench
