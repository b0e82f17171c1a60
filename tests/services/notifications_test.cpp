// Local notifications: the recording double, the desktop service's pending
// record across a restart, delivery on the wall clock, and a desktop
// without a notification daemon.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/storage/storage.h"
#include "services/notifications/desktop_notifications.h"
#include "services/notifications/desktop_presenter.h"
#include "services/notifications/local_notifications.h"
#include "services/notifications/pending_record.h"
#include "services/notifications/recording_notifications.h"
#include "tests/support/harness.h"

namespace {

using namespace services::notifications;
namespace fs = std::filesystem;

// One path serves every test, so the recorded calls, the stored record and the audio play log can
// all be compared with the value that was scheduled.
constexpr const char* kSound = "sounds/voxaviceSound x3.mp3";

// Remembers what was shown instead of showing it.
class ShownList : public NotificationPresenter {
 public:
  // The list is shared with the fixture because the service owns its presenter; the test can still
  // read what was shown after that service is gone.
  explicit ShownList(std::shared_ptr<std::vector<std::string>> shown) : shown_(std::move(shown)) {}
  // Returning true reports the notification as shown. Title and text are joined into one string,
  // so a delivery is checked as "VOXA-R9: Your Zindle is Hungry!".
  bool show(const std::string& title, const std::string& text) override {
    shown_->push_back(title + ": " + text);
    return true;
  }

 private:
  std::shared_ptr<std::vector<std::string>> shown_;
};

class DesktopNotificationsTest : public test::HarnessTest {
 protected:
  fs::path record() const { return pendingRecordPath(documents()); }
  // A start of the program: a new service over the same documents folder.
  std::unique_ptr<DesktopNotifications> start() {
    // Each start gets its own presenter, but all of them append to the fixture's one list, so an
    // empty list means that no run in the test has shown anything.
    return std::make_unique<DesktopNotifications>(record(), std::make_unique<ShownList>(shown));
  }
  // Reads the file itself and not the service's memory. A missing file and one that can't be
  // decoded both come back as an empty record, so an empty result alone doesn't prove that a file
  // was written.
  PendingRecord onDisk() const {
    auto bytes = engine::storage::readFile(record());
    if (!bytes) return {};
    return decodePendingRecord(*bytes).value_or(PendingRecord{});
  }
  std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
};

TEST(RecordingNotifications, RecordsScheduleCancelAndCancelAll) {
  RecordingNotifications double_;
  const Handle a = double_.schedule(3600, "Your Zindle is Hungry!", kSound);
  const Handle b = double_.schedule(1800, "Your Zindle is Unhappy! Time To Battle!", kSound);
  const Handle c = double_.schedule(7200, "third", kSound);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  double_.cancel(b);
  double_.cancel(9999);  // unknown: recorded, changes nothing
  // The cancelled middle entry leaves a, then c: the others keep the order in which they were
  // scheduled.
  ASSERT_EQ(double_.pending().size(), 2u);
  EXPECT_EQ(double_.pending()[0].handle, a);
  EXPECT_EQ(double_.pending()[1].handle, c);
  double_.cancelAll();
  EXPECT_TRUE(double_.pending().empty());

  using Kind = RecordingNotifications::Call::Kind;
  std::vector<Kind> kinds;
  for (const auto& call : double_.calls()) kinds.push_back(call.kind);
  // Six calls in order: three schedules, the two cancels (the unknown handle's included) and one
  // cancelAll. The log keeps what was asked for, while pending() keeps what is left of it.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Schedule, Kind::Schedule, Kind::Schedule, Kind::Cancel, Kind::Cancel,
                                      Kind::CancelAll}));
  // Calls 0 to 2 are the schedules, so index 3 is the first cancel.
  EXPECT_EQ(double_.calls()[3].handle, b);
  // Everything has been cancelled by now, yet the last schedule can still be read back.
  ASSERT_TRUE(double_.lastScheduled());
  EXPECT_EQ(double_.lastScheduled()->text, "third");
  EXPECT_EQ(double_.calls()[1].seconds, 1800);
  EXPECT_EQ(double_.calls()[1].soundPath, kSound);
}

TEST_F(DesktopNotificationsTest, ScheduleAndCancelKeepTheRecordCurrent) {
  auto service = start();
  // Read before scheduling, because the due times below are compared exactly; the clock must not
  // move between this line and the two schedule() calls.
  const auto t0 = engine::platform::wallSeconds();
  const Handle hungry = service->schedule(3 * 3600, "Your Zindle is Hungry!", kSound);
  const Handle other = service->schedule(1800, "other", kSound);
  PendingRecord disk = onDisk();
  ASSERT_EQ(disk.pending.size(), 2u);
  // The record holds the moment, not the delay: three hours become t0 + 10800. That is what lets a
  // later run judge whether the entry is still to come.
  EXPECT_EQ(disk.pending[0], (PendingNotification{hungry, t0 + 3 * 3600, "Your Zindle is Hungry!", kSound}));
  EXPECT_EQ(disk.pending[1].handle, other);
  EXPECT_EQ(disk.pending[1].dueAt, t0 + 1800);

  service->cancel(other);
  disk = onDisk();
  ASSERT_EQ(disk.pending.size(), 1u);
  EXPECT_EQ(disk.pending[0].handle, hungry);

  service->cancelAll();
  EXPECT_TRUE(onDisk().pending.empty());
  EXPECT_TRUE(service->pending().empty());
}

TEST_F(DesktopNotificationsTest, APendingNotificationSurvivesARestartAndTheNextStartCancelsIt) {
  Handle before = 0;
  {
    auto firstRun = start();
    before = firstRun->schedule(4 * 3600, "Your Zindle is Unhappy! Time To Battle!", kSound);
  }  // the program ends with it pending
  // 600 of the 14400 seconds have passed, so the entry is still in the future and has to be loaded
  // rather than dropped.
  advanceWallClock(600);  // ten minutes later it starts again

  auto secondRun = start();
  ASSERT_EQ(secondRun->pending().size(), 1u);
  EXPECT_EQ(secondRun->pending()[0].handle, before);
  // Handles go on from where the last run stopped.
  const Handle next = secondRun->schedule(60, "later", kSound);
  // The handle counter has to outlive the process. If it began again at 1, a handle kept from the
  // earlier run could cancel a newer notification.
  EXPECT_GT(next, before);
  secondRun->cancel(next);

  secondRun->cancelAll();  // what the game's start does
  EXPECT_TRUE(onDisk().pending.empty());
  // With the earlier 600 seconds this makes 18600, past the 14400 at which the first entry was
  // due, so an entry that escaped cancelAll() would be shown by the next frames.
  advanceWallClock(5 * 3600);
  advanceFrames(2);
  EXPECT_TRUE(shown->empty());
}

TEST_F(DesktopNotificationsTest, OneThatFellDueWhileClosedIsDroppedAtTheNextStart) {
  { start()->schedule(1800, "Your Zindle is Hungry!", kSound); }
  // The temporary service above ended with its statement. At 3600 seconds the entry is 1800 late
  // when the next service reads it.
  advanceWallClock(3600);
  auto service = start();
  EXPECT_TRUE(service->pending().empty());
  // Dropping it also rewrites the file, so a further start doesn't meet the late entry again.
  EXPECT_TRUE(onDisk().pending.empty());
  advanceFrames(2);
  EXPECT_TRUE(shown->empty());
}

TEST_F(DesktopNotificationsTest, ShownWithItsSoundByTheFirstFrameThatFindsItDue) {
  auto service = start();
  engine::audio::clearPlayLog();
  const Handle h = service->schedule(1800, "Your Zindle is Hungry!", kSound);
  // One second short of the due time: the frame must show nothing and leave the record alone. The
  // next second brings the clock to exactly 1800, which already counts as due.
  advanceWallClock(1799);
  advanceFrames(1);
  EXPECT_TRUE(shown->empty());
  ASSERT_EQ(onDisk().pending.size(), 1u);

  advanceWallClock(1);
  // Moving the clock delivers nothing by itself; the service looks at the time when a frame runs.
  advanceFrames(1);
  EXPECT_EQ(*shown, (std::vector<std::string>{"VOXA-R9: Your Zindle is Hungry!"}));
  EXPECT_EQ(engine::audio::playLog(), (std::vector<std::string>{kSound}));
  EXPECT_TRUE(onDisk().pending.empty());
  service->cancel(h);  // already delivered: nothing happens
  advanceFrames(3);
  EXPECT_EQ(shown->size(), 1u);
}

TEST_F(DesktopNotificationsTest, ADamagedRecordIsMovedAsideAndTheServiceStartsEmpty) {
  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // start() reads it.
  std::ofstream(record()) << "{not json";
  auto service = start();
  EXPECT_TRUE(service->pending().empty());
  // The moved file's full name isn't fixed, so the folder is searched by prefix and the name found
  // is put into the expected message.
  EXPECT_TRUE(printed("Notification record unreadable, moved aside to " +
                      [&] {
                        for (const auto& e : fs::directory_iterator(documents()))
                          if (e.path().filename().string().starts_with("pendingNotifications.json.corrupt"))
                            return e.path().filename().string();
                        return std::string("(none)");
                      }()));
  EXPECT_NE(service->schedule(10, "x", kSound), 0u);
  EXPECT_EQ(onDisk().pending.size(), 1u);
}

TEST(PendingRecordDecoding, KeepsGoodEntriesAndNeverHandsOutAHandleTwice) {
  struct Case {
    const char* text;
    bool decodes;
    std::size_t kept;
    Handle nextHandle;
  };
  // A kept entry pushes nextHandle above itself: 2 with an entry 7 gives 8. In the third case a
  // missing sound, a text handle, handle 0 and a fractional time each lose their entry; only
  // handle 5 stays, its negative time being accepted, which gives 6. A negative counter becomes 1.
  // A record without "pending" fails as a whole, and the zeros in such rows are never compared.
  const Case cases[] = {
      {R"({"nextHandle":3,"pending":[]})", true, 0, 3},
      {R"({"nextHandle":2,"pending":[{"handle":7,"dueAt":5,"text":"a","sound":"s"}]})", true, 1, 8},
      {R"({"pending":[{"handle":1,"dueAt":5,"text":"a"},{"handle":"2","dueAt":5,"text":"a","sound":"s"},
                      {"handle":0,"dueAt":5,"text":"a","sound":"s"},{"handle":4,"dueAt":1.5,"text":"a","sound":"s"},
                      {"handle":5,"dueAt":-3,"text":"a","sound":"s"}]})",
       true, 1, 6},
      {R"({"nextHandle":-4,"pending":[]})", true, 0, 1},
      {R"({"nextHandle":3})", false, 0, 0},
      {R"([1,2])", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto record = decodePendingRecord(c.text);
    ASSERT_EQ(record.has_value(), c.decodes);
    if (!record) continue;
    EXPECT_EQ(record->pending.size(), c.kept);
    EXPECT_EQ(record->nextHandle, c.nextHandle);
  }
  // The counter 9 is already above handle 4, so decoding must leave it as it is.
  const PendingRecord round{9, {{4, 1700000000, "Your Zindle is Hungry!", kSound}}};
  EXPECT_EQ(decodePendingRecord(encodePendingRecord(round)), round);
}

// Runs first in its own process (ctest runs each test alone), so the session
// bus that GIO caches is the unreachable one set here.
TEST(DesktopPresenter, WithoutANotificationDaemonShowsNothingAndSaysSoOnce) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/voxa-test-bus", 1);
  engine::ConsoleCapture console;
  // Echo is a setting of the engine and not of this capture, so it is switched back on after the
  // two calls.
  engine::setConsoleEcho(false);
  auto presenter = makeDesktopPresenter();
  EXPECT_FALSE(presenter->show(kNotificationTitle, "Your Zindle is Hungry!"));
  EXPECT_FALSE(presenter->show(kNotificationTitle, "Your Zindle is Hungry!"));
  engine::setConsoleEcho(true);
  int lines = 0;
  for (const auto& line : console.lines())
    if (line.starts_with("Notifications are not shown on this desktop")) ++lines;
  // Both calls return false, but only the first may print the notice; a count of 2 would mean that
  // it repeats with each notification.
  EXPECT_EQ(lines, 1);
}

TEST_F(DesktopNotificationsTest, TheServiceInForceCanBeReplacedByTheDouble) {
  auto recorder = std::make_shared<RecordingNotifications>();
  // The test keeps its own share of the double, so it can ask it directly what
  // localNotifications() passed on.
  setLocalNotifications(recorder);
  localNotifications().schedule(5, "x", kSound);
  EXPECT_EQ(recorder->pending().size(), 1u);
  setLocalNotifications(nullptr);
  // The desktop one is made afresh over this test's documents folder.
  localNotifications().schedule(5, "y", kSound);
  EXPECT_EQ(onDisk().pending.size(), 1u);
  setLocalNotifications(nullptr);
}

TEST(DefaultService, EachRunOfTheGameGetsItsOwnOverItsDocumentsFolder) {
  // Held in an optional so that the first run can be ended in the middle of the test.
  std::optional<test::Harness> first(std::in_place);
  setLocalNotifications(nullptr);
  localNotifications().schedule(4 * 3600, "Your Zindle is Hungry!", kSound);
  const fs::path firstRecord = pendingRecordPath(first->documents());
  ASSERT_TRUE(engine::storage::exists(firstRecord));
  // Copied into memory before the first run ends, then written into the second run's folder to
  // play the part of the same folder.
  const std::string bytes = *engine::storage::readFile(firstRecord);
  first.reset();

  // The next start, on the same folder: the pending one is still known.
  test::Harness second;
  // This has to come before the first localNotifications() call of the second run, because a
  // service loads its record when it is made.
  engine::storage::writeFileAtomically(pendingRecordPath(second.documents()), bytes);
  auto* desktop = dynamic_cast<DesktopNotifications*>(&localNotifications());
  ASSERT_TRUE(desktop);
  ASSERT_EQ(desktop->pending().size(), 1u);
  localNotifications().cancelAll();
  // Nothing reset the service between the runs. One left over from the first would have rewritten
  // the first folder's record and left this entry in place.
  EXPECT_TRUE(decodePendingRecord(*engine::storage::readFile(pendingRecordPath(second.documents())))->pending.empty());
  setLocalNotifications(nullptr);
}

}  // namespace
