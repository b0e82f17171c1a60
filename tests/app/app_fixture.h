#pragma once
// A launch of the game on the test harness: a fresh documents folder, a
// private config folder (so the user's own settings never leak in), and
// helpers to lay down save files before the start and to run the virtual
// clock to a given time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/storage.h"
#include "save/save_stores.h"
#include "services/notifications/local_notifications.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace apptest {

using nlohmann::json;

// Credentials of the test's settings.json (never the real ones).
inline const std::string kTestApiKey(64, 'a');
inline const std::string kTestSecretKey = std::string(32, 'b') + std::string(32, 'c');

// The main record of a first start, slots 1 to 4, as the file must hold it.
inline json firstStartMainRecord() {
  json record = {{"save", 1},          {"speed", 0},          {"power", 0},    {"defence", 0},
                 {"HP", 0},            {"bgColor", "nothing"}, {"buttonColor", "nothing"},
                 {"sound", true},      {"time2", 0},          {"time3", 0},    {"settingsClicked", 0},
                 {"alert1", false},    {"alert2", false}};
  const std::pair<const char*, json> families[] = {
      {"zindle", "nothing"}, {"level", 0}, {"EXP", 1},      {"hunger", 0}, {"happiness", 0},
      {"poop", 0},           {"numPizza", 0}, {"numApple", 0}, {"sick", 0}};
  for (int slot = 1; slot <= 4; ++slot) {
    for (const auto& [family, value] : families) {
      record[slot == 1 ? std::string(family) : family + std::to_string(slot)] = value;
    }
  }
  return record;
}

inline json falseArray(int n) { return json(std::vector<bool>(static_cast<std::size_t>(n), false)); }

class AppTest : public test::HarnessTest {
 protected:
  void SetUp() override {
    // The boot sound's timing comes from the sound's length, which needs a
    // mixer device; the dummy driver gives one without a sound card.
    ::setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    std::filesystem::create_directories(config_ / "voxa-r9");
    writeJson(config_ / "voxa-r9" / "settings.json",
              {{"API_KEY", kTestApiKey}, {"SECRET_KEY", kTestSecretKey},
               // No server listens on port 1: sign-in fails, nothing leaves the machine.
               {"onlineServer", "127.0.0.1:1"}});
    // Private, as the README asks of a file with keys (else start-up warns).
    std::filesystem::permissions(config_ / "voxa-r9" / "settings.json",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  void TearDown() override {
    if (oldXdg_) {
      ::setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    save::resetStores();
    // The next start makes its service over its own documents folder.
    services::notifications::setLocalNotifications(nullptr);
  }

  static void writeJson(const std::filesystem::path& file, const json& value) {
    std::ofstream(file) << value.dump();
  }
  static json readJson(const std::filesystem::path& file) {
    engine::storage::flushPendingWrites();  // the game's writes still waiting land first
    std::ifstream in(file);
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
  }

  // Lays down the three save files of an earlier run whose main record is
  // the first-start one with `changes` merged in.
  void writeEarlierRun(const json& changes) {
    json record = firstStartMainRecord();
    record.update(changes);
    writeJson(documents() / "finalSave.txt", record);
    writeJson(documents() / "newNewSaveArra.txt", falseArray(60));
    writeJson(documents() / "newSaveArray.1.1.txt", falseArray(30));
  }

  // Runs whole frames until the engine clock has reached `ms`.
  void runUntil(double ms) {
    while (nowMs() + 1e-6 < ms) advanceFrames(1);
  }

 private:
  test::TempDir config_{"voxa-config"};
  std::optional<std::string> oldXdg_;
};

}  // namespace apptest
