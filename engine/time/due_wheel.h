#pragma once
// When each pending timer is due, kept so that a frame touches only the
// timers due by then: a ring of buckets of kBucketMs each, covering the next
// kBuckets x kBucketMs (about 8 s), and a heap for anything due later, moved
// into the ring as its time comes near. Entries are never taken out early:
// whoever reads them checks that they still stand (see TimerSystem).
#include <array>
#include <cstdint>
#include <vector>

namespace engine::internal {

class DueWheel {
 public:
  struct Entry {
    double dueMs = 0;
    std::uint64_t id = 0;
    std::uint64_t serial = 0;
  };

  void place(const Entry& e);
  // Appends every entry due at or before limitMs to out, earliest first
  // (equal times: lowest id first), and forgets them.
  void takeDue(double limitMs, std::vector<Entry>& out);
  std::size_t size() const { return size_; }  // entries held, stale ones included
  void clear();

 private:
  static constexpr double kBucketMs = 32;
  static constexpr std::int64_t kBuckets = 256;  // a power of two
  static std::int64_t bucketOf(double ms);
  void pullNear();  // moves far entries that now fall within the ring

  std::array<std::vector<Entry>, kBuckets> ring_;
  std::int64_t cursor_ = 0;  // the earliest bucket that may hold entries
  std::vector<Entry> far_;   // a heap, earliest on top
  std::size_t size_ = 0;
};

}  // namespace engine::internal
