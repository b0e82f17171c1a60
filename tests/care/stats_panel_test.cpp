// The stats panel: its slide, card, texts, the one-time tip, the bars that
// grow over 22 frames, and the gear that leads on to the settings.
#include <cmath>

#include "care/stats_panel.h"
#include "species/catalogue.h"
#include "tests/care/care_fixture.h"
#include "text/localisation.h"

namespace caretest {
namespace {

// The fixture drives the panel through the same presses a player makes and then reads two state
// holders: stats() has the panel group, the gear, the value texts and statsShown, while panel()
// has the bars, labels and portrait. The flags on b() tell how far a slide has got. A test builds
// the pet screen first, stores any value the panel should show, and opens the panel last; time
// moves only through the advance calls, so the checks right after an opening see the slide before
// it has moved.
class StatsPanelTest : public CareTest {
 protected:
  // Must follow build(), since building the pet screen stores full health and would overwrite the
  // value, and must come before the opening under test.
  void storeHealth(int health) { save::setNewSaveArray(save::healthIndexBySlot[1], health); }
  // Opens the panel and answers the first-opening tip.
  void openPanel() {
    // The tip's OK is pressed at once and the result is not checked here;
    // TheFirstOpeningShowsTheTipOnce is the test that proves the alert is there. No time is
    // advanced, so the panel is still at the start of its slide on return.
    pressStats();
    pressAlertButton("OK");
  }
  // The middle of the object as it lies on the stage, which its own x does not give: the slid-in
  // panel has x -400 while its card is centred at 320.
  static float centreX(const engine::ObjectPtr& o) { return (o->contentBounds().xMin + o->contentBounds().xMax) / 2; }
  static float centreY(const engine::ObjectPtr& o) { return (o->contentBounds().yMin + o->contentBounds().yMax) / 2; }
  care::StatsPanelState& panel() { return care::statsPanelState(); }
};

TEST_F(StatsPanelTest, TheFirstOpeningShowsTheTipOnce) {
  build();
  EXPECT_FALSE(save::miscIsTrue(care::kSettingsHintIndex));
  pressStats();
  const auto shown = alerts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "VOXA-R9 INFO");
  EXPECT_EQ(shown[0].message, "Touch Gear in Top Right Hand Corner to Access Settings");
  EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
  // The flag is already set while the alert is still up, so the tip counts as shown before OK is
  // pressed.
  EXPECT_TRUE(save::miscIsTrue(care::kSettingsHintIndex));
  EXPECT_TRUE(stats().statsPanel);  // the panel opens under the tip
  ASSERT_TRUE(pressAlertButton("OK"));
  // Each wait lets a slide finish. The stats button is ignored while the panel moves, so without
  // these waits the next press would neither close nor reopen it.
  advanceMs(150);

  pressStats();  // close
  advanceMs(150);
  pressStats();  // open again: no tip
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(stats().statsPanel);
}

TEST_F(StatsPanelTest, OpeningHoldsThePetAndSlidesTheCardIn) {
  build({.species = "embrik", .level = 7});
  // Put off centre on purpose, so that the later check for 320 proves the opening brings the pet
  // back and does not merely find it there.
  petSprite().x = 230;
  openPanel();
  EXPECT_TRUE(stats().statsShown);
  EXPECT_TRUE(b().statsOpen);
  EXPECT_TRUE(b().statsSliding);
  EXPECT_FALSE(b().canWalk);
  EXPECT_EQ(petSprite().x, 320);
  EXPECT_TRUE(engine::timer::isPaused(pet::careTickTimer));
  ASSERT_TRUE(stats().statsPanel);
  EXPECT_EQ(stats().statsPanel->x, 500);
  EXPECT_EQ(stats().statsPanel->y, -100);

  advanceMs(120);
  EXPECT_FALSE(b().statsSliding);
  EXPECT_EQ(stats().statsPanel->x, -400);
  // The group's x is only an offset for its children, so the resting place is checked on the card
  // itself, with a tolerance of one unit for the scaled bounds.
  EXPECT_NEAR(centreX(stats().statsPanelFrame), 320, 1);
  EXPECT_NEAR(centreY(stats().statsPanelFrame), 526, 1);
  EXPECT_NEAR(stats().statsPanelFrame->contentBounds().width(), care::kStatsCardW * 1.5f + 12, 1);

  // The values, just recomputed from level 7 (base + level x gain, rounded).
  EXPECT_EQ(stats().speciesNameText->text(), "embrik");
  EXPECT_EQ(stats().levelText->text(), "7");
  // The saved stats are read as doubles and rounded to whole numbers, as the panel is expected to
  // print them; a stored 12.6 must show as "13".
  const auto stat = [](const char* key) { return std::to_string(std::llround(save::getSaveArray(key).get<double>())); };
  EXPECT_EQ(stats().speedText->text(), stat("speed"));
  EXPECT_EQ(stats().powerText->text(), stat("power"));
  EXPECT_EQ(stats().defenceText->text(), stat("defence"));
  EXPECT_EQ(stats().hpText->text(), stat("HP"));
  // Guards the comparisons above, which would also hold if the recomputation had left the speed at
  // zero.
  EXPECT_GT(save::getSaveArray("speed").get<double>(), 0);

  // The gear turns, top right; the labels are English.
  auto gear = std::dynamic_pointer_cast<engine::widget::Spinner>(stats().settingsGear);
  ASSERT_TRUE(gear);
  EXPECT_TRUE(gear->isSpinning());
  EXPECT_GT(centreX(gear), 500);
  EXPECT_LT(centreY(gear), centreY(stats().speciesNameText) + 20);
  ASSERT_EQ(panel().statLabels.size(), 8u);
  const char* labels[] = {"Level", "Speed", "Power", "Defence", "Health", "Happy", "Hungry", "HP"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(panel().statLabels[static_cast<std::size_t>(i)]->text(), labels[i]);
  ASSERT_TRUE(panel().portrait);
  EXPECT_EQ(panel().portrait->sequence(), "standing");
  // The expected place comes from the catalogue's entry for the species, and value() throws if
  // there is none, so a missing entry fails the test. The panel adds 90 to y only.
  EXPECT_EQ(panel().portrait->x, species::portraitXFor("embrik").value());
  EXPECT_EQ(panel().portrait->y, species::portraitYFor("embrik").value() + 90);
}

TEST_F(StatsPanelTest, TheBarsGrowOverTwentyTwoFramesToTheirTargets) {
  struct Row {
    int health;
    engine::Color colour;
  };
  // One health for each bar colour: 20 gives red, 50 yellow and 120 green. They lie well inside
  // their ranges, so this table does not pin the exact limits between the colours.
  const Row rows[] = {{20, {1, 0, 0, 1}}, {50, {1, 0.8f, 0, 1}}, {120, {0, 1, 0, 1}}};
  bool first = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.health);
    // Every row builds a new pet screen, so the one from the row before is torn down first; before
    // the first row there is none.
    if (!first) pet::teardownGameScreen();
    first = false;
    build({.hunger = 3, .happiness = 6});
    storeHealth(r.health);
    openPanel();
    // Made 10 wide; the first step comes the frame after the opening.
    EXPECT_EQ(panel().healthBar->width(), 10);
    // Frame 21 must still fall short and frame 22 must land on the target. Hunger and happiness
    // fill 170 at a value of 6, so hunger 3 ends at 3 / 6 x 170 = 85 and happiness 6 at 170, while
    // health is used as the width directly.
    advanceFrames(21);
    EXPECT_LT(panel().healthBar->width(), static_cast<float>(r.health));
    EXPECT_LT(panel().hungryBar->width(), 85);
    advanceFrames(1);
    EXPECT_FLOAT_EQ(panel().healthBar->width(), static_cast<float>(r.health));
    EXPECT_FLOAT_EQ(panel().hungryBar->width(), 85);
    EXPECT_FLOAT_EQ(panel().happyBar->width(), 170);
    advanceFrames(5);  // complete: the listeners detached themselves
    EXPECT_FLOAT_EQ(panel().healthBar->width(), static_cast<float>(r.health));
    // The count covers the whole pet screen, so zero means that none of the three bars has left a
    // listener running.
    EXPECT_EQ(pet::screenScope().counts().frameListeners, 0u);
    EXPECT_EQ(panel().healthBar->fill.from, r.colour);
    EXPECT_EQ(panel().happyBar->fill.from, (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(panel().hungryBar->fill.from, (engine::Color{1, 0.843f, 0, 1}));
    // The bars start at one x and grow rightwards inside their frames.
    EXPECT_EQ(panel().healthBar->anchorX, 0);
  }
}

TEST_F(StatsPanelTest, ClampedAndUnsetValues) {
  build({.hunger = 0, .happiness = 9});
  // A stored false stands for no health yet and must be drawn as a full green bar, not as zero.
  save::setNewSaveArray(save::healthIndexBySlot[1], false);  // never set: full
  openPanel();
  advanceFrames(30);
  EXPECT_EQ(panel().hungryBar->width(), 10);  // the stub of its making
  EXPECT_FLOAT_EQ(panel().happyBar->width(), 170);
  EXPECT_FLOAT_EQ(panel().healthBar->width(), 170);
  EXPECT_EQ(panel().healthBar->fill.from, (engine::Color{0, 1, 0, 1}));
  // Happiness 9 is above the full 6 and is cut to 170 for drawing only; the save keeps the 9.
  EXPECT_EQ(save::currentSlotInt(save::happinessKeys, 0), 9);  // nothing written back
}

TEST_F(StatsPanelTest, NameCorrectionsAndSizes) {
  struct Row {
    const char* species;
    const char* shown;
    float size, scale;
  };
  const Row rows[] = {{"cornip", "cronip", 30, 1}, {"zenithor", "zenithar", 30, 1}, {"pincerok", "pincerek", 30, 1},
                      {"colossab", "colossab", 18, 1}, {"umbrastok", "umbrastok", 24, 1}, {"titanscar", "titanscar", 30, 0.9f}};
  bool first = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.species);
    if (!first) pet::teardownGameScreen();
    first = false;
    build({.species = r.species});
    openPanel();
    ASSERT_TRUE(stats().speciesNameText);
    EXPECT_EQ(stats().speciesNameText->text(), r.shown);
    EXPECT_EQ(stats().speciesNameText->fontSize(), r.size);
    EXPECT_EQ(stats().speciesNameText->xScale, r.scale);
  }
}

TEST_F(StatsPanelTest, LabelSizesFollowTheStoredLanguage) {
  save::setNewSaveArray(text::kLanguageCodeIndex, "ge");
  build();
  openPanel();
  ASSERT_EQ(panel().statLabels.size(), 8u);
  // In the order of the labels, the first five are Level, Speed, Power, Defence and Health, and
  // the last three are Happy, Hungry and HP. The language must be stored before the build and the
  // opening for these sizes to apply.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(panel().statLabels[static_cast<std::size_t>(i)]->fontSize(), 10);
  for (int i = 5; i < 8; ++i) EXPECT_EQ(panel().statLabels[static_cast<std::size_t>(i)]->fontSize(), 30);
  EXPECT_EQ(stats().levelText->fontSize(), 30);
}

TEST_F(StatsPanelTest, TheStatsButtonClosesItBeforeTheBarsAreDone) {
  build({.hunger = 6});
  openPanel();
  advanceMs(150);  // slid in; the bars are part way
  // Hunger 6 aims at 170, so a smaller width here proves the bar is still growing when the close
  // begins.
  const float grown = panel().hungryBar->width();
  ASSERT_LT(grown, 170);
  clearConsole();
  pressStats();
  EXPECT_TRUE(printed("removeStats()"));
  // The two flags part here: statsShown drops with the press, while statsOpen stays set until the
  // slide-out has ended.
  EXPECT_FALSE(stats().statsShown);
  EXPECT_TRUE(b().statsSliding);
  EXPECT_TRUE(b().statsOpen);
  // Holding the pointer keeps the bar readable after the close, so its removal and its final width
  // can still be checked.
  const auto hungry = panel().hungryBar;
  advanceMs(120);
  EXPECT_FALSE(b().statsOpen);
  EXPECT_FALSE(b().statsSliding);
  EXPECT_FALSE(stats().statsPanel);
  EXPECT_FALSE(stats().settingsGear);
  EXPECT_FALSE(stats().speciesNameText);
  EXPECT_TRUE(hungry->isRemoved());
  EXPECT_EQ(pet::screenScope().counts().frameListeners, 0u);
  EXPECT_LT(hungry->width(), 170);  // it stopped where it was
  expectPetScreenUsable();
}

TEST_F(StatsPanelTest, TheStatsButtonWaitsWhileThePanelSlides) {
  build();
  openPanel();
  pressStats();  // during the slide-in: ignored
  EXPECT_TRUE(stats().statsShown);
  advanceMs(120);
  pressStats();
  advanceFrames(1);
  pressStats();  // during the slide-out: ignored
  advanceMs(150);
  EXPECT_FALSE(stats().statsPanel);
  EXPECT_FALSE(stats().statsShown);
}

TEST_F(StatsPanelTest, WhileOpenTheOtherButtonsAndTheCareTickWait) {
  build({.hunger = 3});
  openPanel();
  advanceMs(150);
  pressFood();
  pressClean();
  pressMedical();
  pressBattle();
  EXPECT_FALSE(care().foodMenuGroup);
  EXPECT_FALSE(care().cleaningSweep);
  EXPECT_FALSE(b().isBusy);
  // The care tick comes after about 300 seconds and takes one from hunger, so a tick that was not
  // paused would have left 2 here.
  advanceMs(310000);  // the tick is paused
  EXPECT_EQ(savedHunger(), 3);
}

TEST_F(StatsPanelTest, ASickPetRefusesTheStatsButtonButTheGearStillCloses) {
  build();
  openPanel();
  advanceMs(150);
  // Set straight on the build state with the panel already open, because a sick pet refuses the
  // stats button and the panel could not be opened afterwards.
  b().isSick = true;  // after time away, say
  pressStats();
  EXPECT_EQ(petSprite().sequence(), "refuse");
  EXPECT_TRUE(stats().statsShown);
  ASSERT_TRUE(tap(stats().settingsGear));
  advanceMs(150);
  EXPECT_FALSE(stats().statsPanel);
  EXPECT_FALSE(b().statsOpen);
}

TEST_F(StatsPanelTest, WithoutSettingsTheGearReturnsToThePetScreen) {
  build();
  openPanel();
  advanceMs(150);
  ASSERT_TRUE(tap(stats().settingsGear));
  advanceMs(150);
  EXPECT_FALSE(stats().statsPanel);
  expectPetScreenUsable();
}

TEST_F(StatsPanelTest, TheGearLeadsOnToTheSettingsOnceEvenDuringTheSlideIn) {
  int entered = 0;
  // Stands in for the settings screen and counts how often the gear asks for it.
  care::settingsEntry = [&entered] { ++entered; };
  build();
  openPanel();  // still sliding in
  ASSERT_TRUE(b().statsSliding);
  auto gear = stats().settingsGear;
  // The gear moves with the panel: each phase goes to where it is now.
  touch(engine::TouchPhase::Began, centreX(gear), centreY(gear));
  ASSERT_TRUE(b().statsSliding);
  touch(engine::TouchPhase::Ended, centreX(gear), centreY(gear));
  // The gear acts on the release even during the slide-in, when the stats button would be ignored.
  EXPECT_EQ(entered, 1);
  EXPECT_FALSE(stats().statsShown);
  // The gear must still be on the stage, or the second touch would hit nothing and the unchanged
  // count would prove nothing.
  ASSERT_FALSE(gear->isRemoved());
  // A second release while the panel slides out does not open them again.
  touch(engine::TouchPhase::Began, centreX(gear), centreY(gear));
  touch(engine::TouchPhase::Ended, centreX(gear), centreY(gear));
  EXPECT_EQ(entered, 1);
  advanceMs(150);
  EXPECT_FALSE(stats().statsPanel);
  EXPECT_FALSE(b().statsOpen);
}

}  // namespace
}  // namespace caretest
