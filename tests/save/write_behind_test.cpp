// The save layer's background writer: the caller never waits for the disk,
// reads see the latest bytes at once, newer bytes replace waiting ones,
// files land in order, a failure is reported once and retried with the old
// copy kept, and nothing waiting is lost at a suspend or at the exit.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/input/events.h"
#include "engine/storage/storage.h"
#include "tests/save/save_fixture.h"

namespace {

using namespace savetest;
namespace storage = engine::storage;

const storage::WriteOptions kBackground{.inBackground = true};

// Holds the writer in its hook on the first file it writes until released,
// and logs every file it writes, in order, as "name=bytes".
class HeldWriter {
 public:
  HeldWriter() {
    storage::setWriteHookForTesting([this](const fs::path& path, std::string_view bytes) {
      std::unique_lock lock(mutex_);
      log_.push_back(path.filename().string() + "=" + std::string(bytes));
      changed_.notify_all();
      changed_.wait(lock, [&] { return released_; });
    });
  }
  ~HeldWriter() {
    release();
    storage::flushPendingWrites();
    storage::setWriteHookForTesting({});
  }
  // Waits until the writer has begun its first file and is held there.
  void waitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !log_.empty(); });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  std::vector<std::string> log() {
    std::lock_guard lock(mutex_);
    return log_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> log_;
  bool released_ = false;
};

class WriteBehindTest : public SaveTest {
 protected:
  void TearDown() override {
    storage::setWriteHookForTesting({});
    SaveTest::TearDown();
  }
  fs::path a() const { return docs / "a.txt"; }
  fs::path b() const { return docs / "b.txt"; }
  fs::path c() const { return docs / "c.txt"; }
};

TEST_F(WriteBehindTest, NewerBytesReplaceWaitingOnesAndFilesLandInTheOrderTheyWereLeftWaiting) {
  ASSERT_TRUE(storage::writeFileAtomically(a(), "a0"));
  {
    HeldWriter held;
    ASSERT_TRUE(storage::writeFileAtomically(a(), "a1", nullptr, kBackground));
    held.waitUntilHeld();  // a1 is under way, held before it reaches the disk
    for (const auto& [path, bytes] : std::vector<std::pair<fs::path, std::string>>{
             {b(), "b1"}, {a(), "a2"}, {c(), "c1"}, {b(), "b2"}, {a(), "a3"}}) {
      ASSERT_TRUE(storage::writeFileAtomically(path, bytes, nullptr, kBackground));
    }

    // Nothing more has reached the disk, yet every read sees the latest.
    EXPECT_EQ(readDisk(a()), "a0");
    EXPECT_FALSE(fs::exists(b()));
    EXPECT_EQ(storage::readFile(a()), "a3");
    EXPECT_EQ(storage::readFile(b()), "b2");
    EXPECT_TRUE(storage::exists(c()));
    // Bytes equal to the waiting ones are no new write.
    ASSERT_TRUE(storage::writeFileAtomically(b(), "b2", nullptr, kBackground));
    EXPECT_EQ(storage::writeStats().skippedUnchanged, 1u);

    held.release();
    ASSERT_TRUE(storage::flushPendingWrites());
    // a1 was under way; b2 replaced b1 and a3 replaced a2 before they began.
    EXPECT_EQ(held.log(), (std::vector<std::string>{"a.txt=a1", "b.txt=b2", "a.txt=a3", "c.txt=c1"}));
  }
  EXPECT_EQ(readDisk(a()), "a3");
  EXPECT_EQ(readDisk(storage::backupPathFor(a())), "a1") << ".bak is the copy on disk before the last write";
  EXPECT_EQ(readDisk(b()), "b2");
  EXPECT_EQ(readDisk(c()), "c1");
  const storage::WriteStats stats = storage::writeStats();
  EXPECT_EQ(stats.written, 5u);
  EXPECT_EQ(stats.coalesced, 2u);
  EXPECT_EQ(stats.failed, 0u);

  // A plain write after a waiting one lands after it, and returns once on disk.
  ASSERT_TRUE(storage::writeFileAtomically(a(), "a4", nullptr, kBackground));
  ASSERT_TRUE(storage::writeFileAtomically(a(), "a5"));
  EXPECT_EQ(readDisk(a()), "a5");
}

TEST_F(WriteBehindTest, AFailedWriteIsReportedOnceKeepsTheOldCopyAndIsTriedAgain) {
  ASSERT_TRUE(storage::writeFileAtomically(a(), "earlier"));
  ASSERT_TRUE(storage::writeFileAtomically(a(), "old"));
  int failuresTold = 0;
  storage::WriteOptions options = kBackground;
  options.onFailure = [&] { ++failuresTold; };
  const std::string told =
      "a.txt could not be saved (write " + (docs / "a.txt.tmp").string() +
      ": stopped after 2 bytes (test fault)); its last good copy is kept and the write will be tried again";

  storage::setWriteFaultForTesting(2);
  ASSERT_TRUE(storage::writeFileAtomically(a(), "new", nullptr, options)) << "handed over";
  std::string error;
  EXPECT_FALSE(storage::flushPendingWrites(&error));
  EXPECT_NE(error.find("a.txt: write"), std::string::npos) << error;
  EXPECT_EQ(console.lines(), std::vector<std::string>{told});
  EXPECT_EQ(failuresTold, 1);
  EXPECT_EQ(readDisk(a()), "old");
  EXPECT_EQ(readDisk(storage::backupPathFor(a())), "earlier");
  EXPECT_FALSE(fs::exists(docs / "a.txt.tmp"));
  EXPECT_EQ(storage::readFile(a()), "new") << "the game reads what it saved";

  // Still failing: tried again (newer bytes at once), told no more.
  ASSERT_TRUE(storage::writeFileAtomically(a(), "newer", nullptr, options));
  EXPECT_FALSE(storage::flushPendingWrites());
  storage::deliverWriteReports();
  EXPECT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(failuresTold, 1);
  EXPECT_EQ(readDisk(a()), "old");
  EXPECT_GE(storage::writeStats().failed, 2u);

  // Once the disk takes it, the latest bytes land and that is told too.
  storage::setWriteFaultForTesting(std::nullopt);
  EXPECT_TRUE(storage::flushPendingWrites());
  EXPECT_EQ(readDisk(a()), "newer");
  EXPECT_EQ(readDisk(storage::backupPathFor(a())), "old");
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(console.lines()[1].rfind("a.txt saved after ", 0), 0u) << console.lines()[1];
  EXPECT_EQ(failuresTold, 1);
}

TEST_F(WriteBehindTest, APlainWriteThatFailsIsAnsweredAndNotTriedAgain) {
  ASSERT_TRUE(storage::writeFileAtomically(a(), "old"));
  storage::setWriteFaultForTesting(1);
  std::string error;
  EXPECT_FALSE(storage::writeFileAtomically(a(), "new", &error));
  EXPECT_NE(error.find("test fault"), std::string::npos) << error;
  storage::setWriteFaultForTesting(std::nullopt);
  EXPECT_TRUE(storage::flushPendingWrites());
  EXPECT_EQ(readDisk(a()), "old");
  EXPECT_EQ(storage::readFile(a()), "old");
  EXPECT_TRUE(console.lines().empty()) << "its caller has the answer";
}

// A disk that takes a while: every write waits in the hook first.
void slowDisk() {
  storage::setWriteHookForTesting(
      [](const fs::path&, std::string_view) { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
}

TEST_F(WriteBehindTest, WhatTheAppSavesAsItIsSuspendedIsOnDiskAfterThatFrame) {
  engine::EngineContext engine;
  engine::runtime::addSystemListener([&](const engine::SystemEvent& e) {
    if (e.type == engine::SystemEventType::ApplicationSuspend)
      storage::writeFileAtomically(a(), "goodbye", nullptr, kBackground);
  });
  slowDisk();
  engine.queueSystemEvent(engine::SystemEventType::ApplicationSuspend);
  engine.stepFrame();
  EXPECT_EQ(readDisk(a()), "goodbye");
}

// The exit is checked in a process of its own (this program again, running
// only the test below), so no other test's threads are inherited.
constexpr const char* kExitFileVariable = "VOXA_WRITE_BEHIND_EXIT_FILE";

TEST(WriteBehindExit, ChildWritesInTheBackgroundAndExits) {
  const char* file = std::getenv(kExitFileVariable);
  if (!file) GTEST_SKIP() << "run by WhatIsWaitingAtTheProcessExitIsWrittenFirst";
  engine::setConsoleEcho(false);
  slowDisk();
  const bool handed = storage::writeFileAtomically(file, "last words", nullptr, kBackground);
  std::exit(handed ? 0 : 3);  // no flush of its own
}

TEST_F(WriteBehindTest, WhatIsWaitingAtTheProcessExitIsWrittenFirst) {
  const std::string variable = std::string(kExitFileVariable) + "=" + a().string();
  std::vector<std::string> args{"/proc/self/exe", "--gtest_filter=WriteBehindExit.*"};
  std::vector<char*> argv, envp;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  envp.push_back(const_cast<char*>(variable.c_str()));
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(readDisk(a()), "last words");
}

}  // namespace
