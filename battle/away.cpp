#include "battle/away.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/growth.h"
#include "engine/core/hooks.h"
#include "engine/core/engine_context.h"
#include "engine/platform/platform.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"

namespace battle {
namespace {

constexpr double kSecondsPerHour = 3600;

// The pet is held at its home spot and shown hurt; a sick one is
// marked sick too. Only a standing pet screen has a pet to show.
void holdPetWounded(bool sick) {
  pet::PetScreenBuild& build = pet::build();
  if (!build.standing() || !pet::petSprite || pet::petSprite->isRemoved()) return;
  build.canWalk = false;
  build.savedWalkSteps = build.walkSteps;
  build.walkSteps = build.walkStepLimit + 20;  // a walk under way ends at the centre
  pet::petSprite->x = pet::kPetHomeX;
  pet::petSprite->y = pet::petHomeY();
  pet::petSprite->setSequence("wounded");
  pet::petSprite->play();
  if (sick) build.isSick = true;
}

// What lives for one run of the app (one engine): the listener, the
// reminder's record, and whether the current absence has been counted.
struct AwayRun {
  std::uint64_t engineSerial = 0;
  engine::ListenerId listener = 0;
  AwayNotification record{};
  bool absenceApplied = false;
};

AwayRun& run() {
  static AwayRun state;
  const std::uint64_t serial = engine::EngineContext::exists() ? engine::hooks::contextSerial() : 0;
  if (state.engineSerial != serial) state = AwayRun{serial};
  return state;
}

std::optional<std::int64_t> lastSuspendTime() {
  return save::asInteger(save::getNewNewSaveArray(kLastSuspendTimeIndex));
}

double secondsSince(std::int64_t then) {
  return save::secondsBetween(engine::platform::wallSeconds(), then);
}

void cancelReminder() {
  AwayNotification& record = run().record;
  auto& service = services::notifications::localNotifications();
  if (record.notification) {
    service.cancel(*record.notification);
  } else {
    service.cancelAll();
  }
  record.notification.reset();
}

// Applies the absence that began at the last suspend, once; true when it did.
bool applyPendingAbsence() {
  const std::optional<std::int64_t> since = lastSuspendTime();
  if (!since || run().absenceApplied) return false;
  run().absenceApplied = true;
  awayFromAppResetHungerAndHappiness(secondsSince(*since));
  cancelReminder();
  return true;
}

void onSuspendOrExit() {
  const bool first = !lastSuspendTime();
  save::setNewNewSaveArray(kLastSuspendTimeIndex, engine::platform::wallSeconds());
  run().absenceApplied = false;
  if (!first) setNewLocalNotification();
}

}  // namespace

AwayNotification& awayNotification() { return run().record; }

bool absenceApplied() { return run().absenceApplied; }

void awayFromAppResetHungerAndHappiness(double secondsAway) {
  const double hours = std::floor(std::max(0.0, secondsAway) / kSecondsPerHour);
  const double hunger = std::max(0.0, currentSlotNumber(save::hungerKeys, 0) - hours);
  setCurrentSlotNumber(save::hungerKeys, hunger);
  const double happiness = std::max(0.0, currentSlotNumber(save::happinessKeys, 0) - hours);
  setCurrentSlotNumber(save::happinessKeys, happiness);
  const double droppings = std::min<double>(kMaxDroppings, currentSlotNumber(save::poopKeys, 0) + hours);
  setCurrentSlotNumber(save::poopKeys, droppings);
  // Held once even when both hold, so the walk's saved steps are the real ones.
  const bool dirty = droppings > 0;
  if (dirty || happiness == 0 || hunger == 0) holdPetWounded(/*sick=*/dirty);
}

Reminder reminderFor(double hunger, double happiness) {
  const double h = std::ceil(hunger), p = std::ceil(happiness);
  Reminder reminder;
  double hours = h;
  if (p < h) {
    reminder.text = kUnhappyReminder;
    hours = p;
  }
  const double delay = hours * kSecondsPerHour;
  reminder.delaySeconds = delay > 0 ? delay : kReminderFloorSeconds;
  return reminder;
}

void setNewLocalNotification() {
  // One reminder per absence: one still held (two suspends without a return
  // in between) would otherwise call the player back after they returned.
  AwayNotification& record = run().record;
  if (record.notification) services::notifications::localNotifications().cancel(*record.notification);
  const Reminder reminder =
      reminderFor(currentSlotNumber(save::hungerKeys, 0), currentSlotNumber(save::happinessKeys, 0));
  record.notification =
      services::notifications::localNotifications().schedule(reminder.delaySeconds, reminder.text, kReminderSound);
}

void awaySystemListener(const engine::SystemEvent& event) {
  switch (event.type) {
    case engine::SystemEventType::ApplicationSuspend:
    case engine::SystemEventType::ApplicationExit:
      onSuspendOrExit();
      break;
    case engine::SystemEventType::ApplicationStart:
    case engine::SystemEventType::ApplicationResume:
    case engine::SystemEventType::ApplicationOpen:
      applyPendingAbsence();
      break;
  }
}

void installAwaySystemListener() {
  AwayRun& state = run();
  if (state.listener) return;
  state.listener = engine::runtime::addSystemListener(awaySystemListener);
}

void applyAwayStepAtBuild() {
  if (!lastSuspendTime() || applyPendingAbsence()) return;
  // A rebuild in the same run: the absence is already counted, so no time
  // is applied, but the new pet screen still shows a starving, unhappy or
  // dirty pet as such.
  awayFromAppResetHungerAndHappiness(0);
}

}  // namespace battle
