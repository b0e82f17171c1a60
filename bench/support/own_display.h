#pragma once
// A display for the window benchmarks: the desktop's when DISPLAY is set,
// else an Xvfb server of our own, stopped (by its process id) when this goes.
#include <sys/types.h>

#include <string>

namespace bench {

class OwnDisplay {
 public:
  OwnDisplay();
  ~OwnDisplay();
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;
  bool ok() const { return ok_; }
  const std::string& description() const { return description_; }

 private:
  pid_t server_ = -1;
  bool ok_ = false;
  std::string description_;
};

}  // namespace bench
