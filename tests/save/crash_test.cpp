// The crash test: a writer process saves changing records to all three
// stores in a loop, as the game does (the save layer writes them in the
// background, and every few saves the writer waits for the disk), and is
// killed with SIGKILL at seeded random moments, some hundreds of times.
// After each kill every store's file must decode and hold exactly one
// record, no older than the last one the writer waited for and no newer than
// the one being handed over; its .bak must be a whole earlier copy, and the
// next start must find nothing to set aside. The same check run on a writer
// that rewrites the files in place must catch it tearing a file, or the
// check proves nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/storage/storage.h"
#include "save/save_stores.h"
#include "save/store_file.h"
#include "tests/save/save_fixture.h"

namespace {

using namespace savetest;
using nlohmann::json;

constexpr int kStores = 3;
constexpr int kEntry = 40;  // the array entry, and in the main record the key, that each save changes
const char* const kFiles[kStores] = {"newNewSaveArra.txt", "newSaveArray.1.1.txt", "finalSave.txt"};

// The record of save number k: its number and a text whose length changes
// from save to save, so a file cut short or mixed from two saves shows.
json record(std::int64_t k) {
  const auto length = static_cast<std::size_t>(1 + (k * 7919) % 3000);
  return json::array({k, std::string(length, static_cast<char>('a' + k % 26))});
}

// What the writer has finished, seen by both processes: handed over to the
// save layer, and known to be on disk.
struct Progress {
  std::atomic<std::int64_t> done[kStores];
  std::atomic<std::int64_t> flushed[kStores];
};

constexpr int kSavesBetweenFlushes = 4;

// A store's file decoded, or no value when it is not whole.
std::optional<json> decodeStore(const fs::path& file, int store) {
  const auto text = engine::storage::readFile(file);
  if (!text) return std::nullopt;
  return save::detail::decodeStoreText(*text, store == 2 ? save::detail::JsonForm::Object : save::detail::JsonForm::Array);
}

// The crash record a decoded store holds (null before the first).
json recordOf(const json& stored, int store) {
  if (store == 2) return stored.value("crashRecord", json());
  return stored.size() >= kEntry ? stored[kEntry - 1] : json();
}

// The number of a crash record, or -1 when the value is none.
std::int64_t numberOf(const json& record) {
  return record.is_array() && !record.empty() && record[0].is_number_integer() ? record[0].get<std::int64_t>() : -1;
}

void saveRecord(int store, const json& value) {
  if (store == 0) save::setNewNewSaveArray(kEntry, value);
  if (store == 1) save::setNewSaveArray(kEntry, value);
  if (store == 2) save::setSaveArray("crashRecord", value);
}

// The writer through the save layer: load as a start does, then save.
[[noreturn]] void atomicWriter(const fs::path& dir, Progress& progress) {
  engine::setConsoleEcho(false);
  save::loadStores(dir);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (std::int64_t k = progress.done[2].load() + 1; std::chrono::steady_clock::now() < until; ++k) {
    for (int s = 0; s < kStores; ++s) {
      saveRecord(s, record(k));
      progress.done[s].store(k);
    }
    if (k % kSavesBetweenFlushes == 0 && engine::storage::flushPendingWrites()) {
      for (int s = 0; s < kStores; ++s) progress.flushed[s].store(k);
    }
  }
  ::_exit(0);
}

// A writer that rewrites each file in place (truncate, then write): what the
// save layer must not be.
[[noreturn]] void inPlaceWriter(const fs::path& dir, Progress& progress) {
  json stores[kStores];
  for (int s = 0; s < kStores; ++s) stores[s] = json::parse(readText(dir / kFiles[s]));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (std::int64_t k = progress.done[2].load() + 1; std::chrono::steady_clock::now() < until; ++k) {
    for (int s = 0; s < kStores; ++s) {
      if (s == 2) stores[s]["crashRecord"] = record(k);
      else stores[s][kEntry - 1] = record(k);
      const std::string bytes = save::detail::encode(stores[s]);
      const int fd = ::open((dir / kFiles[s]).c_str(), O_WRONLY | O_TRUNC);
      if (fd >= 0) {
        if (::write(fd, bytes.data(), bytes.size()) < 0) ::_exit(3);
        ::close(fd);
      }
      progress.done[s].store(k);
    }
  }
  ::_exit(0);
}

struct Outcome {
  int kills = 0;
  int caughtMidSave = 0;  // kills that left a temp file: a write was under way
  int caughtBehind = 0;   // kills that found a store older than the last save handed over
  std::string firstDamage;  // empty while every check held
};

// Forks the writer again and again and kills it at random moments.
Outcome killRepeatedly(const fs::path& dir, bool inPlace, std::uint64_t seed, int kills, std::chrono::seconds budget) {
  void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return {0, 0, 0, "mmap failed"};
  auto* progress = new (shared) Progress{};

  // The first save of each store, made before any kill.
  save::loadStores(dir);
  for (int s = 0; s < kStores; ++s) {
    saveRecord(s, record(0));
    progress->done[s].store(0);
    progress->flushed[s].store(0);
  }
  save::resetStores();  // waits for the disk

  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 15000);
  Outcome out;
  const auto end = std::chrono::steady_clock::now() + budget;
  while (out.kills < kills && std::chrono::steady_clock::now() < end && out.firstDamage.empty()) {
    const pid_t pid = ::fork();
    if (pid == 0) inPlace ? inPlaceWriter(dir, *progress) : atomicWriter(dir, *progress);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++out.kills;

    bool midSave = false, behind = false;
    for (int s = 0; s < kStores && out.firstDamage.empty(); ++s) {
      const std::int64_t done = progress->done[s].load(), flushed = progress->flushed[s].load();
      const auto stored = decodeStore(dir / kFiles[s], s);
      const json held = stored ? recordOf(*stored, s) : json();
      const std::int64_t number = numberOf(held);
      if (fs::exists(dir / (std::string(kFiles[s]) + ".tmp"))) midSave = true;
      if (!stored) {
        out.firstDamage = std::string(kFiles[s]) + " is not whole after kill " + std::to_string(out.kills);
      } else if (number < flushed || number > done + 1 || held != record(number)) {
        out.firstDamage = std::string(kFiles[s]) + " holds " + held.dump().substr(0, 40) + " after save " +
                          std::to_string(done) + ", on disk up to " + std::to_string(flushed) + " (kill " +
                          std::to_string(out.kills) + ")";
      } else if (number < done) {
        behind = true;
      }
      // The .bak is a whole copy from before.
      const fs::path bak = engine::storage::backupPathFor(dir / kFiles[s]);
      if (out.firstDamage.empty() && fs::exists(bak)) {
        const auto earlier = decodeStore(bak, s);
        if (!earlier || numberOf(recordOf(*earlier, s)) > done + 1) {
          out.firstDamage = std::string(kFiles[s]) + ".bak is no whole earlier copy after kill " +
                            std::to_string(out.kills);
        }
      }
    }
    if (midSave) ++out.caughtMidSave;
    if (behind) ++out.caughtBehind;
    // The writer's own start sets aside any damage it finds.
    for (const char* name : kFiles) {
      if (out.firstDamage.empty() && !filesStartingWith(dir, std::string(name) + ".corrupt-").empty()) {
        out.firstDamage = std::string("a start found ") + name + " damaged and set it aside";
      }
    }
  }
  ::munmap(shared, sizeof(Progress));
  return out;
}

class SaveCrash : public SaveTest {};

TEST_F(SaveCrash, EveryKillLeavesEachStoreWithTheOldOrTheNewRecord) {
  // A fixed number of kills, so a busy machine makes the test slower, not
  // weaker; the time limit is only a guard.
  const Outcome out = killRepeatedly(docs.path(), /*inPlace=*/false, 20250314, 300, std::chrono::seconds(240));
  std::printf("%d kills, %d of them during a write, %d with the disk behind the saves\n", out.kills,
              out.caughtMidSave, out.caughtBehind);
  EXPECT_EQ(out.firstDamage, "");
  EXPECT_EQ(out.kills, 300);
  EXPECT_GT(out.caughtMidSave, 0) << "no kill landed during a write";
  EXPECT_GT(out.caughtBehind, 0) << "no kill found the background writer behind";
}

// The check has teeth: a writer that truncates and rewrites in place is
// caught leaving a store torn.
TEST_F(SaveCrash, AWriterThatWritesInPlaceIsCaught) {
  const Outcome out = killRepeatedly(docs.path(), /*inPlace=*/true, 20250314, 400, std::chrono::seconds(10));
  std::printf("%d kills until: %s\n", out.kills, out.firstDamage.c_str());
  EXPECT_NE(out.firstDamage, "");
}

}  // namespace
