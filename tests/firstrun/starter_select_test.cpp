// The starter screen: its layout, the 5-unit hand-over of a touch to the
// list, locked starters, the hint, the title's fit, and what a choice stores.
#include <ostream>
#include <cmath>

#include "app/boot_screen.h"
#include "app/light_flash.h"
#include "pet/build_hooks.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "species/lookups.h"
#include "species/sheet_registry.h"
#include "tests/firstrun/firstrun_fixture.h"
#include "text/localisation.h"

namespace firstrun {
namespace {

using engine::TouchPhase;

TEST_F(FirstRunTest, FourteenStartersWithTheNineLockedAtHalfOpacity) {
  openStarterScreen();
  int locked = 0;
  for (int i = 1; i <= app::kStarterCount; ++i) {
    SCOPED_TRACE(i);
    auto sprite = starterSprite(i);
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->x, 320 + 640.0f * static_cast<float>(i - 1));
    EXPECT_FLOAT_EQ(sprite->y, 480);
    const bool open = i <= 5;
    EXPECT_EQ(sprite->alpha, open ? 1.0f : 0.5f);
    EXPECT_EQ(sprite->hasTouchListener(), open);
    EXPECT_EQ(app::starterKey(i).has_value(), open);
    auto name = findByName(std::string(app::kStarterNameName) + std::to_string(i));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->alpha, 1.0f);  // names stay opaque for every starter
    EXPECT_FLOAT_EQ(name->y, 780);
    locked += !open;
  }
  EXPECT_EQ(locked, 9);
  int lockedLines = 0;
  for (const auto& line : consoleLines()) lockedLines += line == "found locked name";
  EXPECT_EQ(lockedLines, 9);
  EXPECT_EQ(std::static_pointer_cast<engine::Text>(findByName("starterName8"))->text(), "Shelabur");

  // Slid in from 640 to the right: the list stands at 320, the title at 325.
  EXPECT_FLOAT_EQ(starterList()->x, 320);
  auto title = std::static_pointer_cast<engine::Text>(findByName(app::kStarterTitleName));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Tap A ZINDLE To Choose!");
  EXPECT_FLOAT_EQ(title->x, 325);
  EXPECT_FLOAT_EQ(title->y, 960);
}

TEST_F(FirstRunTest, TheListAndTitleSlideInFromTheRight) {
  app::showStarterSelection();
  EXPECT_FLOAT_EQ(starterList()->x, 960);
  EXPECT_FLOAT_EQ(findByName(app::kStarterTitleName)->x, 960);
  advanceMs(500);
  EXPECT_GT(starterList()->x, 320);
  EXPECT_LT(starterList()->x, 960);
  advanceMs(520);
  EXPECT_FLOAT_EQ(starterList()->x, 320);
}

struct DragCase {
  const char* label;
  float dx;
  bool chooses;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.label; }
};

class StarterDragTest : public FirstRunTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(StarterDragTest, ATouchThatMovesMoreThanFiveUnitsScrollsInsteadOfChoosing) {
  const DragCase& c = GetParam();
  openStarterScreen();
  pressAndDrag(c.dx);
  EXPECT_EQ(slotSpecies(1), c.chooses ? "nibboEgg" : "nothing");
  EXPECT_EQ(static_cast<bool>(findByName(app::kLightFlashName)), c.chooses);
  // The hint goes either way: with the choice, or when the swipe ends.
  EXPECT_FALSE(findByName(app::kStarterHandName));
  EXPECT_FALSE(findByName(app::kStarterArrowName));
  if (!c.chooses) {
    EXPECT_TRUE(app::starterScreenOpen());
    EXPECT_EQ(save::slotInt("level", -1), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Drags, StarterDragTest,
                         ::testing::Values(DragCase{"FourUnits", -4, true}, DragCase{"FourUnitsRight", 4, true},
                                           DragCase{"SixUnits", -6, false}, DragCase{"SixUnitsRight", 6, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FirstRunTest, ASwipeThatStartsOnAStarterScrollsTheList) {
  openStarterScreen();
  touch(TouchPhase::Began, 320, app::kStarterY);
  touch(TouchPhase::Moved, 300, app::kStarterY);
  touch(TouchPhase::Moved, 0, app::kStarterY);
  advanceFrames(6);  // rest before lifting, so the list does not fling
  touch(TouchPhase::Ended, 0, app::kStarterY);
  EXPECT_FLOAT_EQ(starterList()->getContentPosition().x, -320);
  EXPECT_EQ(slotSpecies(1), "nothing");
  EXPECT_FALSE(findByName(app::kStarterHandName));
}

class LockedStarterTest : public FirstRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(LockedStarterTest, ALockedStarterChoosesNothing) {
  const int i = GetParam();
  openStarterScreen();
  scrollToStarter(i);
  ASSERT_NEAR(starterSprite(i)->contentBounds().xMin + starterSprite(i)->contentBounds().width() / 2, 320, 1);
  tapAt(320, app::kStarterY);
  advanceMs(1500);
  EXPECT_EQ(slotSpecies(1), "nothing");
  EXPECT_EQ(save::slotInt("level", -1), 0);
  EXPECT_FALSE(findByName(app::kLightFlashName));
  EXPECT_TRUE(app::starterScreenOpen());
  EXPECT_FALSE(printed("save zindle evolution line = false"));
  // It acts as empty space on the list: the hint is gone when the touch ends.
  EXPECT_FALSE(findByName(app::kStarterHandName));
  EXPECT_EQ(starterSprite(i)->alpha, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Starters, LockedStarterTest, ::testing::Values(6, 8, 12, 14));

struct ChoiceCase {
  int starter;
  int slot;
  const char* stored;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << "starter" << c.starter << "slot" << c.slot; }
};

class StarterChoiceTest : public FirstRunTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StarterChoiceTest, AChoiceStoresTheEggWithLevelOneInTheCurrentSlot) {
  const ChoiceCase& c = GetParam();
  save::setSaveArray("save", c.slot);
  openStarterScreen();
  scrollToStarter(c.starter);
  tapAt(320, app::kStarterY);

  EXPECT_EQ(slotSpecies(c.slot), c.stored);
  EXPECT_EQ(save::slotInt(save::levelKeys[c.slot], -1), 1);
  EXPECT_EQ(save::getNewNewSaveArray(16), save::Value(false));
  EXPECT_TRUE(printed("save zindle evolution line = false"));
  // Only the species and the level of that slot change.
  for (int other = 1; other <= save::kSlotCount; ++other)
    if (other != c.slot) {
      EXPECT_EQ(slotSpecies(other), "nothing") << other;
    }
  EXPECT_EQ(save::slotInt(save::expKeys[c.slot], -1), 1);
  EXPECT_EQ(save::slotInt(save::hungerKeys[c.slot], -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Choices, StarterChoiceTest,
                         ::testing::Values(ChoiceCase{1, 1, "nibboEgg"}, ChoiceCase{2, 1, "jellopEgg"},
                                           ChoiceCase{3, 1, "driftleEgg"}, ChoiceCase{4, 1, "blobbitEgg"},
                                           ChoiceCase{5, 1, "seedleEgg"}, ChoiceCase{1, 7, "nibboEgg"},
                                           ChoiceCase{3, 16, "driftleEgg"}));

TEST_F(FirstRunTest, TheHintStartsAfterTwoSecondsAndSlidesTheHandAlongTheArrow) {
  openStarterScreen();  // 1100 ms after opening
  auto arrow = findByName(app::kStarterArrowName);
  auto hand = findByName(app::kStarterHandName);
  ASSERT_TRUE(arrow && hand);
  EXPECT_FLOAT_EQ(arrow->xScale, 1.2f);
  EXPECT_FLOAT_EQ(hand->xScale, 1.2f);
  EXPECT_FLOAT_EQ(hand->x, 431.5f);
  // Behind everything until the hint starts.
  const auto& children = engine::display::stage()->children();
  EXPECT_TRUE(children[0] == hand || children[1] == hand);
  advanceMs(2000 - 1100 - 50);
  EXPECT_FLOAT_EQ(hand->x, 431.5f);
  advanceMs(100);
  EXPECT_EQ(children.back(), hand);  // brought to the front

  // Then back and forth between the scaled arrow's two ends, a second each way.
  const float leftEnd = 320 - 223 * 1.2f / 2, rightEnd = 320 + 223 * 1.2f / 2;
  float lowest = hand->x, highest = hand->x;
  int turns = 0;
  bool goingLeft = true;
  float last = hand->x;
  for (int frame = 0; frame < 30 * 4; ++frame) {
    advanceFrames(1);
    lowest = std::min(lowest, hand->x);
    highest = std::max(highest, hand->x);
    if (goingLeft != (hand->x < last)) {
      goingLeft = !goingLeft;
      ++turns;
    }
    last = hand->x;
  }
  EXPECT_NEAR(lowest, leftEnd, 0.01);
  EXPECT_NEAR(highest, rightEnd, 0.01);
  EXPECT_GE(turns, 3);  // left, right, left, right in four seconds
}

TEST_F(FirstRunTest, AChoiceBeforeTheHintStartsStillRemovesIt) {
  openStarterScreen();
  tapAt(320, app::kStarterY);
  EXPECT_FALSE(findByName(app::kStarterHandName));
  advanceMs(1500);  // past the hint's 2000 ms: it finds nothing to move
  EXPECT_FALSE(findByName(app::kStarterHandName));
  EXPECT_FALSE(findByName(app::kStarterArrowName));
}

class TitleFitTest : public FirstRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TitleFitTest, TheTitleIsNeverWiderThanTheScreen) {
  save::setNewSaveArray(text::kLanguageCodeIndex, GetParam());
  text::applyLanguage();
  openStarterScreen();
  auto title = std::static_pointer_cast<engine::Text>(findByName(app::kStarterTitleName));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), text::currentStrings()[text::strTapToChoose]);
  if (title->width() > 640) {
    EXPECT_NEAR(title->contentWidth(), 625, 0.01);
  } else {
    EXPECT_EQ(title->xScale, 1.0f);
  }
  text::applyLanguage();  // back to English for the next test (the store is reset)
}

INSTANTIATE_TEST_SUITE_P(Languages, TitleFitTest,
                         ::testing::Values("en", "fr", "ge", "it", "sp", "po", "ch", "ja", "ko"));

TEST_F(FirstRunTest, StarterScreenScreenshot) {
  startFromBoot();
  runUntil(1300);
  tapAt(320, 900);  // skip the intro
  advanceMs(3100);  // slid in, and the hint is on its way
  ASSERT_TRUE(app::starterScreenOpen());
  std::string error;
  ASSERT_TRUE(screenshot(screenshotDir() / "starter_screen.png", &error)) << error;
}

}  // namespace
}  // namespace firstrun

namespace firstrun {
namespace {

class StarterHandOverTest : public FirstRunTest {
 protected:
  void SetUp() override {
    FirstRunTest::SetUp();
    species::loadSheetModulesFrom(engine::platform::assetDirectory());
    // The boot screen's backdrop, which the chosen starter removes.
    app::bootBackground = engine::display::newRect(nullptr, 320, 480, 640, 960);
    app::bootBackground->name = "bootBackground";
  }
};

TEST_F(StarterHandOverTest, TheLightCoversTheChangeToThePetScreen) {
  openStarterScreen();
  scrollToStarter(3);
  tapAt(320, app::kStarterY);
  auto flash = findByName(app::kLightFlashName);
  ASSERT_TRUE(flash);
  EXPECT_FLOAT_EQ(flash->x, 320);
  EXPECT_FLOAT_EQ(flash->y, 576);
  EXPECT_FLOAT_EQ(flash->xScale, 6.1f);
  EXPECT_EQ(flash->alpha, 0);
  EXPECT_FALSE(pet::petSprite);

  advanceMs(1000 - 70);
  EXPECT_TRUE(app::starterScreenOpen());
  EXPECT_FALSE(pet::petSprite);
  EXPECT_LT(flash->alpha, 1);
  // Opaque: the pet screen is built underneath.
  ASSERT_TRUE(advanceUntil([] { return !app::starterScreenOpen(); }, 5));
  EXPECT_EQ(flash->alpha, 1);
  EXPECT_FLOAT_EQ(flash->xScale, 6);
  EXPECT_FALSE(app::starterScreenOpen());
  EXPECT_FALSE(findByName(app::kStarterListName));
  EXPECT_FALSE(findByName(app::kStarterTitleName));
  EXPECT_FALSE(findByName("bootBackground"));
  ASSERT_TRUE(pet::petSprite);
  EXPECT_EQ(pet::petSprite->sheet()->path(), species::sheetPathFor("driftleEgg"));
  EXPECT_TRUE(pet::getIsEgg());
  EXPECT_EQ(engine::display::stage()->children().back(), flash);

  // It stays opaque for 500 ms over the new screen, then fades in 1000 ms.
  advanceMs(450);
  EXPECT_EQ(flash->alpha, 1);
  advanceMs(600);
  EXPECT_GT(flash->alpha, 0);
  EXPECT_LT(flash->alpha, 1);
  advanceMs(500);
  EXPECT_TRUE(flash->isRemoved());
}

TEST_F(StarterHandOverTest, ASecondChoiceDuringTheLightChoosesNothingAndThePetScreenIsBuiltOnce) {
  // Every build of the pet screen ends by attaching the battle button.
  int builds = 0;
  pet::buildHooks().attachBattleButton = [&builds](pet::PetScreenBuild&) { ++builds; };
  openStarterScreen();
  tapAt(320, app::kStarterY);  // Embrik's egg
  advanceMs(300);
  scrollToStarter(2);
  tapAt(320, app::kStarterY);  // Furlin's, while the light fades in
  pressAndDrag(3);
  EXPECT_EQ(slotSpecies(1), "nibboEgg");
  EXPECT_EQ(findAllByName(app::kLightFlashName).size(), 1u);
  int evolutionLines = 0;
  for (const auto& line : consoleLines()) evolutionLines += line == "save zindle evolution line = false";
  EXPECT_EQ(evolutionLines, 1);

  advanceMs(3000);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(findAllByName(app::kLightFlashName).size(), 0u);
  EXPECT_EQ(slotSpecies(1), "nibboEgg");
}

}  // namespace
}  // namespace firstrun
