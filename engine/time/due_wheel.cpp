#include "engine/time/due_wheel.h"

#include <algorithm>
#include <cmath>

namespace engine::internal {
namespace {

// Earliest first; equal times by id, which is creation order. Objects, not
// function pointers, so that the sort and the heap inline them.
struct Earlier {
  bool operator()(const DueWheel::Entry& a, const DueWheel::Entry& b) const {
    return a.dueMs < b.dueMs || (a.dueMs == b.dueMs && a.id < b.id);
  }
};
struct Later {
  bool operator()(const DueWheel::Entry& a, const DueWheel::Entry& b) const { return Earlier{}(b, a); }
};

}  // namespace

std::int64_t DueWheel::bucketOf(double ms) {
  // Far beyond any run's length; keeps the conversion defined.
  constexpr double kLimit = 1e15;
  return static_cast<std::int64_t>(std::floor(std::clamp(ms, -kLimit, kLimit) / kBucketMs));
}

void DueWheel::place(const Entry& e) {
  ++size_;
  // Nothing goes before the cursor: an entry due in a bucket already swept
  // waits in the cursor's, which the next sweep reads.
  const std::int64_t b = std::max(bucketOf(e.dueMs), cursor_);
  if (b < cursor_ + kBuckets) {
    ring_[static_cast<std::size_t>(b & (kBuckets - 1))].push_back(e);
  } else {
    far_.push_back(e);
    std::push_heap(far_.begin(), far_.end(), Later{});
  }
}

void DueWheel::pullNear() {
  while (!far_.empty() && bucketOf(far_.front().dueMs) < cursor_ + kBuckets) {
    std::pop_heap(far_.begin(), far_.end(), Later{});
    const Entry e = far_.back();
    far_.pop_back();
    --size_;
    place(e);
  }
}

void DueWheel::takeDue(double limitMs, std::vector<Entry>& out) {
  const std::size_t first = out.size();
  const std::int64_t last = bucketOf(limitMs);
  // A long jump of the clock can reach past the ring: far entries due by
  // then come straight out.
  while (!far_.empty() && far_.front().dueMs <= limitMs) {
    std::pop_heap(far_.begin(), far_.end(), Later{});
    out.push_back(far_.back());
    far_.pop_back();
    --size_;
  }
  // Every bucket before `last` is due whole; `last` only up to the limit.
  // Each ring slot holds one bucket of [cursor_, cursor_ + kBuckets).
  const std::int64_t end = std::min(last, cursor_ + kBuckets - 1);
  for (std::int64_t b = cursor_; b <= end; ++b) {
    auto& bucket = ring_[static_cast<std::size_t>(b & (kBuckets - 1))];
    if (b < last) {
      out.insert(out.end(), bucket.begin(), bucket.end());
      size_ -= bucket.size();
      bucket.clear();
      continue;
    }
    auto keep = std::partition(bucket.begin(), bucket.end(), [&](const Entry& e) { return e.dueMs > limitMs; });
    out.insert(out.end(), keep, bucket.end());
    size_ -= static_cast<std::size_t>(bucket.end() - keep);
    bucket.erase(keep, bucket.end());
  }
  cursor_ = std::max(cursor_, last);
  pullNear();
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), Earlier{});
}

void DueWheel::clear() {
  for (auto& bucket : ring_) bucket.clear();
  far_.clear();
  size_ = 0;
}

}  // namespace engine::internal
