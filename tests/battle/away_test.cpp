// Time away: the decay of the stored meters, the reminder's choice, the
// system listener across suspends and resumes, and an absence counted once
// however often the pet screen is rebuilt.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/away.h"
#include "battle/growth.h"
#include "engine/engine.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Call = services::notifications::RecordingNotifications::Call;
constexpr double kHour = 3600;

// Each test starts with an embrik at level 5 in the current slot and no suspend time stored. Tests
// that need an earlier suspend write kLastSuspendTimeIndex themselves.
class Away : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    setPet("embrik", 5);
  }
  // Takes doubles on purpose: the decay test passes 5.0 and the like, and still expects the stored
  // hunger to come back as an integer.
  void setMeters(double hunger, double happiness, double droppings) {
    setSlot(save::hungerKeys, hunger);
    setSlot(save::happinessKeys, happiness);
    setSlot(save::poopKeys, droppings);
  }
  // Gives -1 when the stored entry does not read as an integer, so a missing time fails the
  // comparison with a wall-clock time instead of throwing.
  std::int64_t storedSuspendTime() const {
    return save::asInteger(save::getNewNewSaveArray(battle::kLastSuspendTimeIndex)).value_or(-1);
  }
  // Counts the whole call log, including reminders that were cancelled since. Use pending() for
  // what is still due.
  int scheduleCalls() const {
    int n = 0;
    for (const Call& c : notifications->calls()) n += c.kind == Call::Kind::Schedule;
    return n;
  }
};

struct DecayCase {
  const char* what;
  double seconds;
  double hunger, happiness, droppings;
  double hungerAfter, happinessAfter, droppingsAfter;
};

// Only whole hours count. Each one takes 1 from hunger and happiness, down to 0, and adds 1
// dropping, up to 10. For 3 hours 59 minutes that is 3 hours: hunger 5 becomes 2, happiness 2
// stops at 0, and droppings 8 + 3 stop at 10. The cap also pulls down a count that was already
// above it, as 12 becomes 10.
TEST_F(Away, EveryWholeHourLowersTheMetersAndAddsADropping) {
  const DecayCase cases[] = {
      {"no time", 0, 5, 4, 0, 5, 4, 0},
      {"59 minutes", 59 * 60, 5, 4, 0, 5, 4, 0},
      {"59 minutes with a meter at 0", 59 * 60, 0, 4, 2, 0, 4, 2},
      {"3 hours", 3 * kHour, 5, 4, 0, 2, 1, 3},
      {"3 hours 59 minutes", 3 * kHour + 59 * 60, 5, 2, 8, 2, 0, 10},
      {"30 hours", 30 * kHour, 6, 7, 1, 0, 0, 10},
      {"more droppings than the cap", 2 * kHour, 6, 6, 12, 4, 4, 10},
      {"a negative time counts as none", -5 * kHour, 3, 3, 0, 3, 3, 0},
  };
  for (const DecayCase& c : cases) {
    SCOPED_TRACE(c.what);
    setMeters(c.hunger, c.happiness, c.droppings);
    battle::awayFromAppResetHungerAndHappiness(c.seconds);
    EXPECT_EQ(slotNumber(save::hungerKeys), c.hungerAfter);
    EXPECT_EQ(slotNumber(save::happinessKeys), c.happinessAfter);
    EXPECT_EQ(slotNumber(save::poopKeys), c.droppingsAfter);
    // Whole numbers stay whole in the file.
    EXPECT_TRUE(slot(save::hungerKeys).is_number_integer());
  }
}

struct ReminderCase {
  double hunger, happiness;
  const char* text;
  double delay;
};

// Both meters are rounded up to whole hours and the smaller one sets text and delay, with hunger
// winning a tie. Happiness 1.2 against hunger 4 gives the unhappy text after 2 hours. A meter
// already at 0 would give no delay at all, so it gets 1800 seconds.
TEST_F(Away, TheReminderNamesTheMeterThatRunsOutFirst) {
  const ReminderCase cases[] = {
      {6, 4, battle::kUnhappyReminder, 4 * kHour},
      {3, 3, battle::kHungryReminder, 3 * kHour},
      {0, 5, battle::kHungryReminder, 1800},
      {6, 0, battle::kUnhappyReminder, 1800},
      {0, 0, battle::kHungryReminder, 1800},
      {6, 7, battle::kHungryReminder, 6 * kHour},
      {2.5, 3, battle::kHungryReminder, 3 * kHour},  // both round up to 3
      {4, 1.2, battle::kUnhappyReminder, 2 * kHour},
  };
  for (const ReminderCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "hunger " << c.hunger << ", happiness " << c.happiness);
    setMeters(c.hunger, c.happiness, 0);
    battle::setNewLocalNotification();
    const auto call = notifications->lastScheduled();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->text, c.text);
    EXPECT_EQ(call->seconds, c.delay);
    EXPECT_EQ(call->soundPath, "sounds/voxaviceSound x3.mp3");
    // The handle has to be kept, because the next resume uses it to cancel exactly this reminder.
    EXPECT_EQ(battle::awayNotification().notification, call->handle);
  }
}

// A suspend schedules only if an earlier suspend time is already stored. The exit event counts as
// a suspend too, so it makes the first reminder here. The resume comes straight after the first
// suspend, so the meters are still 6 and 4 and the unhappy text is due in 4 hours.
TEST_F(Away, TheFirstSuspendOnlyStoresTheTimeAndTheNextOneSchedules) {
  battle::installAwaySystemListener();
  setMeters(6, 4, 0);
  const auto t0 = engine::platform::wallSeconds();
  systemEvent(engine::SystemEventType::ApplicationSuspend);
  EXPECT_NEAR(storedSuspendTime(), t0, 1);
  EXPECT_EQ(scheduleCalls(), 0);

  systemEvent(engine::SystemEventType::ApplicationResume);
  advanceWallClock(120);
  systemEvent(engine::SystemEventType::ApplicationExit);
  EXPECT_NEAR(storedSuspendTime(), t0 + 120, 1);
  ASSERT_EQ(scheduleCalls(), 1);
  EXPECT_EQ(notifications->lastScheduled()->text, battle::kUnhappyReminder);
  EXPECT_EQ(notifications->lastScheduled()->seconds, 4 * kHour);
}

TEST_F(Away, AResumeAppliesTheTimeAwayAndCancelsThatSuspendsReminder) {
  battle::installAwaySystemListener();
  // An earlier suspend time must exist, or the suspend below would store its time and schedule
  // nothing.
  save::setNewNewSaveArray(battle::kLastSuspendTimeIndex, engine::platform::wallSeconds() - 10);
  setMeters(5, 4, 0);
  systemEvent(engine::SystemEventType::ApplicationSuspend);
  ASSERT_EQ(notifications->pending().size(), 1u);
  const auto handle = notifications->pending()[0].handle;

  advanceWallClock(3 * kHour);
  systemEvent(engine::SystemEventType::ApplicationResume);
  EXPECT_EQ(slotNumber(save::hungerKeys), 2);
  EXPECT_EQ(slotNumber(save::happinessKeys), 1);
  EXPECT_EQ(slotNumber(save::poopKeys), 3);
  EXPECT_TRUE(notifications->pending().empty());
  // While the handle is known, the resume cancels by handle, not with CancelAll, and then forgets
  // it.
  EXPECT_EQ(notifications->calls().back().kind, Call::Kind::Cancel);
  EXPECT_EQ(notifications->calls().back().handle, handle);
  EXPECT_FALSE(battle::awayNotification().notification);
}

// The cancelling does not depend on any decay: 59 minutes leave the meters alone, yet the reminder
// must go. An open event is handled like a resume.
TEST_F(Away, AShortAbsenceLeavesNothingPending) {
  battle::installAwaySystemListener();
  save::setNewNewSaveArray(battle::kLastSuspendTimeIndex, engine::platform::wallSeconds());
  setMeters(3, 3, 0);
  systemEvent(engine::SystemEventType::ApplicationSuspend);
  advanceWallClock(59 * 60);
  systemEvent(engine::SystemEventType::ApplicationOpen);
  EXPECT_TRUE(notifications->pending().empty());
  EXPECT_EQ(slotNumber(save::hungerKeys), 3);
}

TEST_F(Away, TwoSuspendsInARowLeaveOnlyTheLatestReminder) {
  battle::installAwaySystemListener();
  save::setNewNewSaveArray(battle::kLastSuspendTimeIndex, engine::platform::wallSeconds());
  setMeters(6, 6, 0);
  systemEvent(engine::SystemEventType::ApplicationSuspend);  // minimised
  systemEvent(engine::SystemEventType::ApplicationExit);     // and closed
  // Both events schedule, so the second has to remove the first one's reminder. Otherwise its
  // handle would be overwritten and the resume could cancel only one of the two.
  ASSERT_EQ(scheduleCalls(), 2);
  EXPECT_EQ(notifications->pending().size(), 1u);
  systemEvent(engine::SystemEventType::ApplicationResume);
  EXPECT_TRUE(notifications->pending().empty());
}

// The stored time lies 2 hours ahead of the clock. The sign of the difference is dropped before
// the decay runs, so hunger goes from 5 to 3; passed on as a negative time it would have counted
// as none.
TEST_F(Away, AClockSetBackCountsAsTimeAway) {
  battle::installAwaySystemListener();
  save::setNewNewSaveArray(battle::kLastSuspendTimeIndex, engine::platform::wallSeconds() + 2 * kHour);
  setMeters(5, 5, 0);
  battle::applyAwayStepAtBuild();
  EXPECT_EQ(slotNumber(save::hungerKeys), 3);
}

// A reminder from the last run may still be pending, but its handle was held only in memory. The
// build therefore cancels everything.
TEST_F(Away, TheBuildAppliesTheLastRunsAbsenceAndCancelsWithoutAHandle) {
  save::setNewNewSaveArray(battle::kLastSuspendTimeIndex, engine::platform::wallSeconds() - 3 * kHour);
  setMeters(5, 4, 0);
  battle::applyAwayStepAtBuild();
  EXPECT_EQ(slotNumber(save::hungerKeys), 2);
  ASSERT_EQ(notifications->calls().size(), 1u);
  EXPECT_EQ(notifications->calls()[0].kind, Call::Kind::CancelAll);
}

TEST_F(Away, WithoutASuspendTimeNothingIsApplied) {
  setMeters(5, 4, 0);
  battle::applyAwayStepAtBuild();
  battle::installAwaySystemListener();
  systemEvent(engine::SystemEventType::ApplicationResume);
  EXPECT_EQ(slotNumber(save::hungerKeys), 5);
  EXPECT_TRUE(notifications->calls().empty());
}

// The pet screen is rebuilt after every visit to the world; neither the
// absence nor the listener may be doubled by that.
TEST_F(Away, ARebuildNeitherCountsTheAbsenceAgainNorAddsAListener) {
  save::setNewNewSaveArray(battle::kLastSuspendTimeIndex, engine::platform::wallSeconds() - 3 * kHour);
  setMeters(6, 6, 0);
  // Compared as a difference, since the engine may hold runtime listeners of its own.
  const auto listenersBefore = engine().liveCounts().runtimeListeners;
  battle::applyAwayStepAtBuild();
  battle::installAwaySystemListener();
  EXPECT_EQ(slotNumber(save::hungerKeys), 3);

  // Were the old suspend time used again, 3.5 hours would count as 3 more and take hunger from 3
  // to 0.
  advanceWallClock(1800);
  battle::applyAwayStepAtBuild();  // the build after the world
  battle::installAwaySystemListener();
  EXPECT_EQ(slotNumber(save::hungerKeys), 3);
  EXPECT_EQ(engine().liveCounts().runtimeListeners, listenersBefore + 1);

  // One suspend, one reminder; one resume, one absence.
  systemEvent(engine::SystemEventType::ApplicationSuspend);
  // A second listener would make this 2.
  EXPECT_EQ(scheduleCalls(), 1);
  advanceWallClock(2 * kHour);
  systemEvent(engine::SystemEventType::ApplicationResume);
  EXPECT_EQ(slotNumber(save::hungerKeys), 1);
  // The resume has used up this absence. Counting its 2 hours again, here or at the open event,
  // would bring hunger from 1 to 0.
  battle::applyAwayStepAtBuild();
  systemEvent(engine::SystemEventType::ApplicationOpen);
  EXPECT_EQ(slotNumber(save::hungerKeys), 1);
}

}  // namespace
