#include "engine/storage/writer.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/disk.h"

namespace engine::storage::writer {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What a caller waiting on a file learns: the outcome of the first attempt,
// finished after it began to wait, at bytes at least as new as its own.
struct Outcome {
  explicit Outcome(std::uint64_t v) : version(v) {}
  std::uint64_t version;
  bool done = false;
  bool ok = false;
  std::string error;
};

// One file with bytes waiting (or under way, or failing and due again).
struct Entry {
  fs::path path;
  std::string bytes;         // the latest handed over
  WriteOptions options;      // of the latest write
  std::uint64_t version = 0; // of the latest bytes
  bool plain = false;        // the latest write waits for its outcome: never retried
  bool queued = false;       // in the order, to be tried
  bool inFlight = false;
  int failures = 0;          // attempts failed in a row
  bool reported = false;     // this run of failures has been reported
  Clock::time_point retryAt{};
  std::vector<std::shared_ptr<Outcome>> waiters;
};

struct Report {
  std::string name;
  std::string error;
  int failures = 0;
  bool recovered = false;
  std::function<void()> onFailure;
};

struct Shared {
  std::mutex mutex;
  std::condition_variable work;  // the thread waits here for something to do
  std::condition_variable done;  // callers wait here for outcomes
  std::map<std::string, Entry> entries;  // by absolute path
  std::deque<std::string> order;         // entries to try, first left waiting first
  std::vector<Report> reports;
  std::atomic<bool> hasReports{false};
  WriteStats stats;
  std::uint64_t lastVersion = 0;
  std::function<void(const fs::path&, std::string_view)> hook;
  std::thread thread;
  bool started = false;
  bool stopping = false;
};

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

Clock::duration retryPause(int failures) {
  const int doublings = std::min(failures - 1, 5);
  return std::chrono::seconds(1) * (1 << doublings);  // 1, 2, 4 ... 32 s
}

void queue(Shared& s, const std::string& key, Entry& e) {
  if (e.queued) return;
  s.order.push_back(key);
  e.queued = true;
}

// The next entry to try; waits for one. None once stopping with nothing
// queued (failing files still waiting for their pause are then left).
Entry* nextEntry(Shared& s, std::unique_lock<std::mutex>& lock) {
  for (;;) {
    const auto now = Clock::now();
    std::optional<Clock::time_point> soonest;
    for (auto& [key, e] : s.entries) {
      if (e.queued || e.inFlight || e.failures == 0) continue;
      if (e.retryAt <= now) queue(s, key, e);
      else soonest = soonest ? std::min(*soonest, e.retryAt) : e.retryAt;
    }
    if (!s.order.empty()) {
      Entry& e = s.entries.at(s.order.front());
      s.order.pop_front();
      e.queued = false;
      return &e;
    }
    if (s.stopping) return nullptr;
    if (soonest) s.work.wait_until(lock, *soonest);
    else s.work.wait(lock);
  }
}

// Puts the entry's latest bytes on disk, with the lock released meanwhile.
void attempt(Shared& s, Entry& e, std::unique_lock<std::mutex>& lock) {
  e.inFlight = true;
  const fs::path path = e.path;
  const std::string bytes = e.bytes;
  const WriteOptions options = e.options;
  const std::uint64_t version = e.version;
  const auto hook = s.hook;
  lock.unlock();
  if (hook) hook(path, bytes);
  std::string error;
  const bool ok = disk::replaceFile(path, bytes, options, &error);
  lock.lock();

  e.inFlight = false;
  ++(ok ? s.stats.written : s.stats.failed);
  auto& waiters = e.waiters;
  for (auto& w : waiters) {
    if (w->version > version) continue;
    w->done = true;
    w->ok = ok;
    w->error = error;
  }
  waiters.erase(std::remove_if(waiters.begin(), waiters.end(), [](const auto& w) { return w->done; }), waiters.end());

  const std::string name = path.filename().string();
  if (ok) {
    if (e.reported) s.reports.push_back({name, {}, e.failures, true, {}});
    e.failures = 0;
    e.reported = false;
    if (e.version == version) s.entries.erase(path.string());  // else newer bytes are queued
  } else if (e.plain && e.version == version) {
    s.entries.erase(path.string());  // its caller has the answer; the old file stands
  } else {
    ++e.failures;
    e.retryAt = Clock::now() + retryPause(e.failures);
    if (!e.reported) {
      e.reported = true;
      s.reports.push_back({name, error, e.failures, false, e.options.onFailure});
    }
  }
  if (!s.reports.empty()) s.hasReports.store(true, std::memory_order_release);
  s.done.notify_all();
}

void run(Shared& s) {
  std::unique_lock lock(s.mutex);
  while (Entry* e = nextEntry(s, lock)) attempt(s, *e, lock);
}

void ensureStarted(Shared& s) {
  if (s.started) return;
  s.thread = std::thread(run, std::ref(s));
  s.started = true;
}

// Waits for an attempt of every waiting file (failing ones at once).
bool settle(Shared& s, std::string* error) {
  std::unique_lock lock(s.mutex);
  std::vector<std::pair<std::string, std::shared_ptr<Outcome>>> outcomes;
  for (auto& [key, e] : s.entries) {
    outcomes.emplace_back(e.path.filename().string(), std::make_shared<Outcome>(e.version));
    e.waiters.push_back(outcomes.back().second);
    if (!e.inFlight) queue(s, key, e);
  }
  if (outcomes.empty()) return true;
  s.work.notify_one();
  s.done.wait(lock, [&] {
    return std::all_of(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.second->done; });
  });
  std::string reasons;
  for (const auto& [name, o] : outcomes) {
    if (o->ok) continue;
    if (!reasons.empty()) reasons += "; ";
    reasons += name + ": " + o->error;
  }
  setError(error, reasons);
  return reasons.empty();
}

// The writer of this process. At the process's exit it writes what is still
// waiting. A forked child starts with a writer of its own and nothing
// waiting: the parent's thread does not exist there, and its waiting bytes
// are the parent's to write.
class Holder {
 public:
  Holder() : shared_(std::make_unique<Shared>()) {
    ::pthread_atfork([] { holder().shared_->mutex.lock(); },
                     [] { holder().shared_->mutex.unlock(); },
                     [] {
                       auto& h = holder();
                       (void)h.shared_.release();  // its mutex is held and its thread is gone
                       h.shared_ = std::make_unique<Shared>();
                     });
  }
  ~Holder() {
    Shared& s = *shared_;
    if (!s.started) return;
    std::string error;
    if (!settle(s, &error)) std::fprintf(stderr, "save layer: not saved at exit: %s\n", error.c_str());
    {
      std::lock_guard lock(s.mutex);
      s.stopping = true;
    }
    s.work.notify_all();
    s.thread.join();
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  static Holder& holder() {
    static Holder h;
    return h;
  }
  Shared& shared() { return *shared_; }

 private:
  std::unique_ptr<Shared> shared_;
};

Shared& shared() { return Holder::holder().shared(); }

std::string keyOf(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal().string();
}

}  // namespace

bool write(const fs::path& path, std::string_view bytes, std::string* error, const WriteOptions& options) {
  Shared& s = shared();
  const std::string key = keyOf(path);
  std::unique_lock lock(s.mutex);
  auto it = s.entries.find(key);
  const bool unchanged = it != s.entries.end() ? it->second.bytes == bytes : disk::holds(key, bytes);
  if (unchanged) {
    ++s.stats.skippedUnchanged;
    // A plain write of bytes still waiting waits for them like its own.
    if (options.inBackground || it == s.entries.end()) return true;
  } else {
    if (it == s.entries.end()) {
      it = s.entries.emplace(key, Entry{}).first;
      it->second.path = key;
    } else if (it->second.queued || !it->second.inFlight) {
      ++s.stats.coalesced;  // its waiting bytes never reach the disk
    }
    Entry& e = it->second;
    e.bytes.assign(bytes);
    e.options = options;
    e.version = ++s.lastVersion;
    e.plain = !options.inBackground;
    queue(s, key, e);
    ensureStarted(s);
    s.work.notify_one();
    if (options.inBackground) return true;
  }
  Entry& e = it->second;
  if (!e.inFlight && !e.queued) {  // failing, and paused: try it now
    queue(s, key, e);
    s.work.notify_one();
  }
  auto outcome = std::make_shared<Outcome>(e.version);
  e.waiters.push_back(outcome);
  s.done.wait(lock, [&] { return outcome->done; });
  if (!outcome->ok) setError(error, outcome->error);
  return outcome->ok;
}

bool flush(std::string* error) {
  const bool ok = settle(shared(), error);
  deliverReports();
  return ok;
}

void deliverReports() {
  Shared& s = shared();
  if (!s.hasReports.load(std::memory_order_acquire)) return;
  std::vector<Report> batch;
  {
    std::lock_guard lock(s.mutex);
    batch.swap(s.reports);
    s.hasReports.store(false, std::memory_order_release);
  }
  for (const Report& r : batch) {
    if (r.recovered) {
      engine::print(r.name + " saved after " + std::to_string(r.failures) +
                    (r.failures == 1 ? " failed attempt" : " failed attempts"));
      continue;
    }
    engine::print(r.name + " could not be saved (" + r.error +
                  "); its last good copy is kept and the write will be tried again");
    if (r.onFailure) r.onFailure();
  }
}

std::optional<std::string> waitingBytes(const fs::path& path) {
  Shared& s = shared();
  const std::string key = keyOf(path);
  std::lock_guard lock(s.mutex);
  const auto it = s.entries.find(key);
  if (it == s.entries.end()) return std::nullopt;
  return it->second.bytes;
}

bool isWaiting(const fs::path& path) {
  Shared& s = shared();
  const std::string key = keyOf(path);
  std::lock_guard lock(s.mutex);
  return s.entries.count(key) != 0;
}

WriteStats stats() {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  return s.stats;
}

void resetStats() {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  s.stats = WriteStats{};
}

void setHook(std::function<void(const fs::path&, std::string_view)> hook) {
  Shared& s = shared();
  std::lock_guard lock(s.mutex);
  s.hook = std::move(hook);
}

}  // namespace engine::storage::writer
