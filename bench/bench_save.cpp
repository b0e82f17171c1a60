// What one save costs: a setSaveArray on the full sixteen-slot main record
// (encode, compare, temp file, flush, keep .bak, rename, flush the folder),
// against a plain in-place rewrite of the same bytes flushed to disk the same
// way (open, write, fsync, close), in the same run, so the ratio prices the
// save layer and not the flush. Also: a set that leaves the bytes unchanged,
// the atomic write with and without its flushes, and what the folder flush
// alone costs, timed interleaved against an equally flushed plain write.
// Prints the ratio of the first two and the folder flush's figures at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/storage.h"
#include "save/save_stores.h"

namespace {

namespace fs = std::filesystem;
namespace storage = engine::storage;

// One documents folder for the whole run, on the temp folder's disk.
const fs::path& documents() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "voxa-bench-save-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

// Loads the stores and writes one set, so the file holds all sixteen slots.
void loadFullRecord() {
  engine::setConsoleEcho(false);
  save::loadStores(documents());
  save::setSaveArray("bgColor", "colorBackgrounds/blue.png");
}

void reportDiskWrites(benchmark::State& state, const storage::WriteStats& before) {
  const storage::WriteStats after = storage::writeStats();
  state.counters["disk_writes_per_op"] = benchmark::Counter(
      static_cast<double>(after.written - before.written), benchmark::Counter::kAvgIterations);
  state.counters["skipped_per_op"] =
      benchmark::Counter(static_cast<double>(after.skippedUnchanged - before.skippedUnchanged),
                         benchmark::Counter::kAvgIterations);
}

void BM_SetSaveArrayChanged(benchmark::State& state) {
  loadFullRecord();
  state.counters["record_bytes"] = static_cast<double>(save::saveArray().dump().size());
  const storage::WriteStats before = storage::writeStats();
  int hunger = 0;
  for (auto _ : state) {
    hunger = 1 - hunger;  // every set changes the bytes
    save::setSaveArray("hunger", hunger);
  }
  reportDiskWrites(state, before);
}
BENCHMARK(BM_SetSaveArrayChanged)->Unit(benchmark::kMicrosecond);

void BM_PlainInPlaceRewrite(benchmark::State& state) {
  loadFullRecord();
  const std::string bytes = save::saveArray().dump();
  const fs::path path = documents() / "plain.txt";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("plain write failed");
    }
    if (fd >= 0) ::close(fd);
  }
}
BENCHMARK(BM_PlainInPlaceRewrite)->Unit(benchmark::kMicrosecond);

void BM_SetSaveArrayUnchanged(benchmark::State& state) {
  loadFullRecord();
  save::setSaveArray("hunger", 3);
  const storage::WriteStats before = storage::writeStats();
  for (auto _ : state) save::setSaveArray("hunger", 3);
  reportDiskWrites(state, before);
}
BENCHMARK(BM_SetSaveArrayUnchanged)->Unit(benchmark::kMicrosecond);

void atomicWrite(benchmark::State& state, bool flush) {
  loadFullRecord();
  const std::string a = save::saveArray().dump();
  const std::string b = a + " ";
  const fs::path path = documents() / (flush ? "flushed.txt" : "unflushed.txt");
  const storage::WriteOptions options{.flush = flush, .flushFolder = flush};
  bool toggle = false;
  for (auto _ : state) {
    toggle = !toggle;
    if (!storage::writeFileAtomically(path, toggle ? a : b, nullptr, options)) {
      state.SkipWithError("atomic write failed");
    }
  }
}
void BM_AtomicWriteWithFlush(benchmark::State& state) { atomicWrite(state, true); }
void BM_AtomicWriteWithoutFlush(benchmark::State& state) { atomicWrite(state, false); }
BENCHMARK(BM_AtomicWriteWithFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWriteWithoutFlush)->Unit(benchmark::kMicrosecond);

struct FolderFlushFigures {
  double plainUs = 0, fileOnlyUs = 0, bothUs = 0;
};
FolderFlushFigures g_folderFlush;

// What flushing the folder after the rename costs. Three writes of the same
// bytes take turns in one loop, so drift on a shared disk hits all alike:
// a plain in-place rewrite flushed with fdatasync, the atomic write with its
// file flush only, and the atomic write as the game does it (file and folder
// flushed). Reports each one's median and the folder flush's share.
void BM_FolderFlushInterleaved(benchmark::State& state) {
  loadFullRecord();
  const std::string a = save::saveArray().dump();
  const std::string b = a + " ";
  const fs::path plain = documents() / "plain-flushed.txt";
  const fs::path fileOnly = documents() / "file-flushed.txt";
  const fs::path both = documents() / "folder-flushed.txt";
  const storage::WriteOptions withoutFolder{.flush = true, .flushFolder = false};
  const storage::WriteOptions withFolder{.flush = true, .flushFolder = true};
  std::vector<double> plainUs, fileOnlyUs, bothUs;
  auto timed = [](std::vector<double>& into, auto&& write) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = write();
    into.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    return ok;
  };
  bool toggle = false;
  for (auto _ : state) {
    toggle = !toggle;
    const std::string& bytes = toggle ? a : b;
    const bool ok =
        timed(plainUs,
              [&] {
                const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                                     ::fdatasync(fd) == 0;
                if (fd >= 0) ::close(fd);
                return written;
              }) &&
        timed(fileOnlyUs, [&] { return storage::writeFileAtomically(fileOnly, bytes, nullptr, withoutFolder); }) &&
        timed(bothUs, [&] { return storage::writeFileAtomically(both, bytes, nullptr, withFolder); });
    if (!ok) state.SkipWithError("a write failed");
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["plain_flushed_us"] = median(plainUs);
  state.counters["atomic_file_flush_us"] = median(fileOnlyUs);
  state.counters["atomic_file_and_folder_flush_us"] = median(bothUs);
  g_folderFlush = {median(plainUs), median(fileOnlyUs), median(bothUs)};
}
BENCHMARK(BM_FolderFlushInterleaved)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The console reporter, remembering each result's time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printSummary() const {
    const auto set = times_.find("BM_SetSaveArrayChanged");
    const auto plain = times_.find("BM_PlainInPlaceRewrite");
    if (set != times_.end() && plain != times_.end() && plain->second > 0) {
      std::printf("\nsetSaveArray (changed, flushed) %.1f us; plain flushed rewrite %.1f us; ratio %.1fx; "
                  "frame budget 33333 us\n",
                  set->second, plain->second, set->second / plain->second);
    }
    const FolderFlushFigures& f = g_folderFlush;
    if (f.bothUs > 0) {
      std::printf("medians, interleaved: plain rewrite + fdatasync %.1f us; atomic write, file flushed %.1f us; "
                  "atomic write, file and folder flushed %.1f us; the folder flush adds %.1f us (%.0f%%)\n",
                  f.plainUs, f.fileOnlyUs, f.bothUs, f.bothUs - f.fileOnlyUs,
                  f.fileOnlyUs > 0 ? 100.0 * (f.bothUs - f.fileOnlyUs) / f.fileOnlyUs : 0.0);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary();
  benchmark::Shutdown();
  save::resetStores();
  std::error_code ec;
  fs::remove_all(documents(), ec);
  return 0;
}
