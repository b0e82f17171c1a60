#pragma once
// A running engine with the save stores open in the harness's documents
// folder, the notification double installed, and helpers to set up the
// current slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "save/save.h"
#include "services/notifications/local_notifications.h"
#include "services/notifications/recording_notifications.h"
#include "tests/support/harness.h"

namespace battletest {

class BattleTest : public test::HarnessTest {
 protected:
  void SetUp() override {
    save::loadStores(documents());
    services::notifications::setLocalNotifications(notifications);
    clearConsole();
  }
  void TearDown() override {
    services::notifications::setLocalNotifications(nullptr);
    save::resetStores();
  }

  static void setSlot(const save::SlotKeyTable& keys, const save::Value& value) {
    save::setSaveArray(keys[save::currentSlot()], value);
  }
  static save::Value slot(const save::SlotKeyTable& keys) { return save::getSaveArray(keys[save::currentSlot()]); }
  static double slotNumber(const save::SlotKeyTable& keys) {
    const save::Value v = slot(keys);
    return v.is_number() ? v.get<double>() : -1;
  }
  static void setPet(const std::string& species, int level = 1) {
    setSlot(save::speciesKeys, species);
    setSlot(save::levelKeys, level);
  }

  // Where the pictures that the tests take are kept for a person to look at.
  static std::filesystem::path shotPath(const std::string& name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "voxa-battle-shots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
  }

  std::shared_ptr<services::notifications::RecordingNotifications> notifications =
      std::make_shared<services::notifications::RecordingNotifications>();
};

}  // namespace battletest
