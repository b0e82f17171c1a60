// The load steps: what they print, in order, and what they leave behind.
#include "app/sound_setting.h"
#include "app/startup.h"
#include "engine/platform/platform.h"
#include "save/typed_readers.h"
#include "tests/app/app_fixture.h"
#include "text/localisation.h"

namespace apptest {
namespace {

// The start-up's own lines, leaving out the sheet modules' notes (printed by
// the first load of the process only).
std::vector<std::string> startupLines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const auto& line : lines) {
    if (line.rfind("sheet module ", 0) != 0) kept.push_back(line);
  }
  return kept;
}

TEST_F(AppTest, AFirstStartPrintsTheLoadLinesInOrderAndWritesTheFirstStartFiles) {
  app::startApp();
  EXPECT_EQ(startupLines(consoleLines()),
            (std::vector<std::string>{"Created brastok Save File", "Created brastok Save File", "Created File",
                                      "getSaveArray(time5)  = null", "lag en default"}));

  // Nothing of the boot screen writes: the files stay the first-start ones.
  runUntil(2000);
  EXPECT_EQ(readJson(documents() / "newNewSaveArra.txt"), falseArray(60));
  EXPECT_EQ(readJson(documents() / "newSaveArray.1.1.txt"), falseArray(30));
  // Slots 5 to 16 live in memory only until the first set.
  EXPECT_EQ(readJson(documents() / "finalSave.txt"), firstStartMainRecord());
  EXPECT_EQ(save::getSaveArray("zindle16"), "nothing");
}

TEST_F(AppTest, ALaterStartCreatesNothingAndReadsTheStoredLanguageAndSound) {
  json record = firstStartMainRecord();
  for (int slot = 5; slot <= 16; ++slot) record["time" + std::to_string(slot)] = 0;
  record["sound"] = false;
  writeJson(documents() / "finalSave.txt", record);
  writeJson(documents() / "newNewSaveArra.txt", falseArray(60));
  json misc = falseArray(30);
  misc[12] = "ge";  // entry 13, the language code
  writeJson(documents() / "newSaveArray.1.1.txt", misc);

  app::startApp();
  EXPECT_EQ(startupLines(consoleLines()),
            (std::vector<std::string>{"getSaveArray(time5)  = 0", "Saves Already BUILT"}));
  EXPECT_FALSE(app::soundOn);
  EXPECT_EQ(text::currentStrings()[text::strSpeed], "Geschwindigkeit");
}

TEST_F(AppTest, TheLoadStepsSetUpTheDevice) {
  engine::platform::setStatusBarHidden(false);
  engine::platform::setIdleTimer(true);
  app::startApp();
  EXPECT_TRUE(engine::platform::statusBarHidden());
  EXPECT_FALSE(engine::platform::idleTimerEnabled());
  EXPECT_EQ(app::platformNameAtLoad, engine::platform::platformName());
}

TEST_F(AppTest, AFaultySaveFolderStillBoots) {
  // The documents folder is a file: no store can be created, the game runs
  // from its defaults in memory and the boot screen goes on.
  std::filesystem::path blocked = documents() / "blocked";
  std::ofstream(blocked) << "x";
  engine::platform::setDocumentsDirectory(blocked);
  app::startApp();
  EXPECT_EQ(save::currentSpecies(), "nothing");
  runUntil(1300);
  EXPECT_TRUE(findByName("bootBackground"));
  engine::platform::setDocumentsDirectory(documents());
}

}  // namespace
}  // namespace apptest
