#pragma once
// Time away from the app: for every whole hour away the current pet's hunger
// and happiness fall by one (not below 0) and one more dropping is added (at
// most 10). Leaving the app schedules a reminder for the hour at which the
// lower meter runs out; coming back cancels it.
//
// One listener and one reminder record serve the whole run (one engine): the
// pet screen's build calls applyAwayStepAtBuild() and
// installAwaySystemListener() every time, and both see to it that an absence
// is counted once and the listener is there once, however often the pet
// screen is rebuilt (after the world).
#include <cstdint>
#include <optional>

#include "engine/input/events.h"
#include "services/notifications/local_notifications.h"

namespace battle {

// Entry of the general save array that holds the time of the last suspend
// or exit, in whole seconds of the wall clock; false until the first one.
inline constexpr int kLastSuspendTimeIndex = 23;

inline constexpr const char* kHungryReminder = "Your Zindle is Hungry!";
inline constexpr const char* kUnhappyReminder = "Your Zindle is Unhappy! Time To Battle!";
inline constexpr const char* kReminderSound = "sounds/voxaviceSound x3.mp3";
// A reminder never comes sooner than this after leaving.
inline constexpr double kReminderFloorSeconds = 1800;
inline constexpr int kMaxDroppings = 10;

struct AwayNotification {
  // The reminder scheduled at the last suspend, until it is cancelled.
  std::optional<services::notifications::Handle> notification{};
};

// The record of the run.
AwayNotification& awayNotification();

// Applies `secondsAway` (whole hours count) to the current slot's stored
// hunger, happiness and droppings. A pet left starving, unhappy or with
// droppings is held and shown "wounded" at x 320 (sick, too, with droppings)
// while a pet screen stands; otherwise only the stored values change.
void awayFromAppResetHungerAndHappiness(double secondsAway);

// Schedules the reminder from the current slot's hunger and happiness and
// keeps its handle.
void setNewLocalNotification();

struct Reminder {
  const char* text = kHungryReminder;
  double delaySeconds = kReminderFloorSeconds;
};
// The reminder for those meters: the unhappy one when happiness (rounded
// up) is below hunger (rounded up), after as many hours; else the hungry one
// after hunger's hours; 0 hours become 1800 s.
Reminder reminderFor(double hunger, double happiness);

// The system listener: a suspend or exit stores the time (and, but for the
// very first one, schedules the reminder); a start, resume or open after a
// suspend applies the time away and cancels the reminder.
void awaySystemListener(const engine::SystemEvent& event);

// Installs awaySystemListener unless this run already has it.
void installAwaySystemListener();

// The build's step, when a suspend time is stored: applies the time since
// the last suspend and cancels the reminder, if this run has not applied that
// absence yet; otherwise (a rebuild after the world) applies no time but
// still shows a starving, unhappy or dirty pet as such.
void applyAwayStepAtBuild();

// Whether the absence that began at the last suspend has been applied.
bool absenceApplied();

}  // namespace battle
