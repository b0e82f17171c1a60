#pragma once
// A stand-in for the notification service that only records what it was
// asked, for tests of the code that schedules and cancels.
#include <optional>
#include <string>
#include <vector>

#include "services/notifications/local_notifications.h"

namespace services::notifications {

class RecordingNotifications : public LocalNotifications {
 public:
  struct Call {
    enum class Kind { Schedule, Cancel, CancelAll };
    Kind kind = Kind::Schedule;
    Handle handle = 0;  // given out (schedule) or asked for (cancel)
    double seconds = 0;
    std::string text{};
    std::string soundPath{};
  };
  struct Scheduled {
    Handle handle = 0;
    double seconds = 0;
    std::string text{};
    std::string soundPath{};
  };

  Handle schedule(double seconds, const std::string& text, const std::string& soundPath) override;
  void cancel(Handle handle) override;
  void cancelAll() override;

  const std::vector<Call>& calls() const { return calls_; }
  // What is still pending, in the order it was scheduled.
  const std::vector<Scheduled>& pending() const { return pending_; }
  // The last schedule call, if any.
  std::optional<Call> lastScheduled() const;
  void clearCalls() { calls_.clear(); }

 private:
  Handle nextHandle_ = 1;
  std::vector<Call> calls_;
  std::vector<Scheduled> pending_;
};

}  // namespace services::notifications
