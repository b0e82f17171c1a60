#include "services/online/step_watchdog.h"

#include <sys/socket.h>

namespace services::online {
namespace {
thread_local StepWatchdog* guardInForce = nullptr;
}  // namespace

StepWatchdog::StepWatchdog(std::chrono::milliseconds limit) : limit_(limit), thread_([this] { run(); }) {}

StepWatchdog::~StepWatchdog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void StepWatchdog::watch(int fd) {
  std::lock_guard lock(mutex_);
  fd_ = fd;
}

int StepWatchdog::watched() const {
  std::lock_guard lock(mutex_);
  return fd_;
}

void StepWatchdog::arm() {
  {
    std::lock_guard lock(mutex_);
    deadline_ = std::chrono::steady_clock::now() + limit_;
  }
  wake_.notify_all();
}

void StepWatchdog::disarm() {
  std::lock_guard lock(mutex_);
  deadline_.reset();
}

std::uint64_t StepWatchdog::cuts() const {
  std::lock_guard lock(mutex_);
  return cuts_;
}

void StepWatchdog::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!deadline_) {
      wake_.wait(lock);
      continue;
    }
    const auto deadline = *deadline_;
    if (wake_.wait_until(lock, deadline) == std::cv_status::timeout && deadline_ == deadline) {
      // The step is still inside the library past its limit. shutdown (not
      // close) leaves the descriptor to its owner and only ends the stream,
      // so the blocked read returns and the handshake fails.
      if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
      ++cuts_;
      deadline_.reset();
    }
  }
}

StepWatchdog::Guard::Guard(StepWatchdog& dog) : previous_(guardInForce) { guardInForce = &dog; }

StepWatchdog::Guard::~Guard() { guardInForce = previous_; }

void StepWatchdog::socketMade(int fd) {
  if (guardInForce) guardInForce->watch(fd);
}

}  // namespace services::online
