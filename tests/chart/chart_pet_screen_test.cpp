// The chart behind the battle menu's entry, over a standing pet screen: it
// changes nothing of the held pet screen while it is open, and its end gives
// the pet screen back (busy cleared, the pet at home, the walk still halted,
// the care tick resumed, the battle button working) without writing a byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/sound_setting.h"
#include "care/battle_menu.h"
#include "chart/chart_screen.h"
#include "engine/audio/audio.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "tests/chart/chart_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/game_fixture.h"
#include "text/localisation.h"

namespace {

class ChartOverPetScreenTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    installSettings();  // the English strings and the beep, as launchApp sets them
  }

  void build(const std::string& species = "embrik") {
    save::setSaveArray("save", 1);
    save::setSaveArray(save::speciesKeys[1], species);
    save::setSaveArray(save::levelKeys[1], 12);
    save::setSaveArray(save::hungerKeys[1], 4);
    save::setSaveArray(save::happinessKeys[1], 4);
    pet::startGame();
    advanceFrames(1);
  }
  static pet::PetScreenBuild& b() { return pet::build(); }

  void openChartFromMenu() { charttest::openChartFromMenu(*this); }
  void tapRow(int n) { charttest::tapRow(*this, n); }
  void tapBack() { charttest::tapBack(*this); }
  std::map<std::string, std::string> savedBytes() const { return charttest::savedBytes(documents()); }
};

TEST_F(ChartOverPetScreenTest, TheChartLiesOverTheHeldPetScreenAndChangesNothingOfIt) {
  build();
  openChartFromMenu();
  EXPECT_TRUE(b().isBusy);
  EXPECT_TRUE(b().walkHalted);
  EXPECT_EQ(care::battleButtonHandler(), care::BattleButtonHandler::None);
  EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer)) << "the chart pauses nothing";
  // Over the pet screen: its background, buttons and pet stand where they were.
  EXPECT_FALSE(b().backgroundImage->isRemoved());
  EXPECT_FALSE(pet::petSprite->isRemoved());
  EXPECT_EQ(pet::petSprite->x, 320);
  const auto& stage = engine::display::stage()->children();
  EXPECT_EQ(stage.back(), chart::chartView().scrollView->parent()) << "drawn above the pet screen";
  // The battle button does nothing while the chart is up.
  ASSERT_TRUE(tap(b().battleButtonTouch));
  advanceMs(150);
  EXPECT_FALSE(findByName("battleMenu"));
  screenshot(test::screenshotDir("chart") / "over-pet-screen-overview.png");
  tapRow(1);
  advanceFrames(1);
  chart::chartView().scrollView->scrollToPosition(std::nullopt, -600, 0);
  advanceFrames(2);
  screenshot(test::screenshotDir("chart") / "over-pet-screen-nibbo.png");
}

TEST_F(ChartOverPetScreenTest, TheEndGivesThePetScreenBackWithTheWalkStillHalted) {
  build();
  pet::pauseCareTick();  // as a battle before might have left it; the chart's end resumes it
  openChartFromMenu();
  const auto savedSteps = b().savedWalkSteps;
  tapRow(7);
  advanceFrames(1);
  ASSERT_EQ(chart::chartView().line, 7);
  tapBack();  // to the overview
  EXPECT_TRUE(b().isBusy);
  engine::audio::clearPlayLog();
  tapBack();  // to the pet screen
  EXPECT_FALSE(chart::chartIsOpen());
  EXPECT_EQ(engine::audio::playLog(), std::vector<std::string>{app::kBeepSoundPath});
  EXPECT_FALSE(b().isBusy);
  EXPECT_EQ(care::battleButtonHandler(), care::BattleButtonHandler::BattleButtonTouch);
  EXPECT_TRUE(engine::timer::isActive(pet::careTickTimer));
  EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer));
  // The walk state stays as the menu set it.
  EXPECT_TRUE(b().walkHalted);
  EXPECT_FALSE(b().walkingRight.has_value());
  EXPECT_EQ(b().walkSteps, 80);
  EXPECT_EQ(b().savedWalkSteps, savedSteps);
  // The pet stands at home and does not walk.
  const double homeY = *species::petYFor("embrik");
  for (int i = 0; i < 4; ++i) {
    advanceMs(500);
    EXPECT_EQ(pet::petSprite->x, 320);
    EXPECT_FLOAT_EQ(pet::petSprite->y, static_cast<float>(homeY));
    EXPECT_EQ(pet::petSprite->sequence(), "standing");
  }
  // And the battle button opens the menu again.
  ASSERT_TRUE(tap(b().battleButtonTouch));
  advanceMs(150);
  EXPECT_TRUE(findByName("battleMenu"));
}

TEST_F(ChartOverPetScreenTest, TenVisitsLeaveTheLiveCountsAndTheSaveFilesAsTheyWere) {
  build();
  // What one visit leaves: the save files' bytes (and their last good
  // copies) from the chart's opening to the pet screen's return. The menu
  // before it writes its feature-level entry; that is the menu's, not the
  // chart's.
  auto visit = [this](int line) {
    openChartFromMenu();
    const auto bytes = savedBytes();
    tapRow(line);
    advanceFrames(1);
    ASSERT_EQ(chart::chartView().line, line);
    tapBack();
    tapBack();
    advanceMs(100);
    EXPECT_EQ(savedBytes(), bytes);
  };
  // One visit first: what the menu makes once (its entry bar pictures) is
  // not the chart's to count.
  visit(14);
  const auto counts = engine().liveCounts();
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    visit(i);
  }
  EXPECT_EQ(engine().liveCounts(), counts);
}

TEST_F(ChartOverPetScreenTest, ATeardownOfThePetScreenTakesTheChartWithIt) {
  build();
  openChartFromMenu();
  tapRow(2);
  advanceFrames(1);
  pet::teardownGameScreen();
  advanceFrames(1);
  EXPECT_FALSE(chart::chartIsOpen());
  EXPECT_FALSE(findByName(chart::kScrollViewName));
  EXPECT_FALSE(findByName(chart::kBackButtonName));
  EXPECT_FALSE(findByText("JELLOP"));
}

}  // namespace
