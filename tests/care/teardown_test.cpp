// The pet screen's teardown closes the care screens standing on it.
#include "care/cleaning.h"
#include "care/food_menu.h"
#include "care/stats_panel.h"
#include "tests/care/care_fixture.h"

namespace caretest {
namespace {

using TeardownTest = CareTest;

TEST_F(TeardownTest, TeardownRemovesTheCareScreensObjectsAndCancelsTheirSlides) {
  build({.droppings = 1});
  // The food menu, the sweep and the stats panel, each caught mid-slide.
  care::openFoodMenu();
  care::cleanPoops();
  care::showStatsPanel();
  advanceFrames(1);
  auto group = care().foodMenuGroup;
  auto sweep = care().cleaningSweep;
  auto panel = stats().statsPanel;
  ASSERT_TRUE(group && sweep && panel);
  ASSERT_GT(engine::transition::activeCount(), 0u);

  pet::teardownGameScreen();
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(sweep->isRemoved());
  EXPECT_TRUE(panel->isRemoved());
  EXPECT_FALSE(care().foodMenuGroup || care().cleaningSweep || stats().statsPanel || stats().levelText);
  EXPECT_EQ(engine::transition::activeCount(), 0u);
}

}  // namespace
}  // namespace caretest
