// The rest centres' nurse and heal, and the marts' counter.
#include <string>

#include "save/save_stores.h"
#include "world/dialog.h"
#include "world/inhabitants.h"
#include "world/mart.h"
#include "world/rest_centre.h"
#include "tests/world/world_fixture.h"

namespace worldtest {
namespace {

using nlohmann::json;
using world::Tile;

// Where the player stands to talk across each counter.
constexpr Tile kHealCounter{7, 5}, kMartCounter{3, 4};
// Entries of the save array that the heal tests compare: a heal must refill the first and leave
// the second as it was.
constexpr int kSlot1Health = 24, kSlot2Health = 25;

// Pressing and releasing are separate helpers so that a test can keep a button held across several
// steps. Each runs one frame, so the world sees the button's new state before the test reads a
// result.
class CountersTest : public WorldTest {
 protected:
  // The pose is set last because the player's sprite exists only once the world has been entered,
  // and it replaces whatever sequence the arrival left. Facing is thus chosen by sequence name,
  // with no walking.
  void enterFacing(const std::string& area, Tile tile, const std::string& pose) {
    saveLocation({{"location", area}, {"x", tile.x}, {"y", tile.y}});
    enter();
    advanceFrames(2);
    v().playerSprite->setSequence(pose);
  }
  void pressA() {
    press(v().aButton);
    advanceFrames(1);
  }
  void releaseA() {
    release(v().aButton);
    advanceFrames(1);
  }
  void pressB() {
    press(v().bButton);
    advanceFrames(1);
  }
  void releaseB() {
    release(v().bButton);
    advanceFrames(1);
  }
  // Stops after 600 frames, so a box that never finishes typing fails here instead of hanging the
  // run.
  void waitTyped() {
    for (int i = 0; i < 600 && v().dialogState.spitting; ++i) advanceFrames(1);
    ASSERT_FALSE(v().dialogState.spitting);
  }
  static float light(int column) { return v().worldEngine->tileAlpha(column, 1, 2); }
};

TEST_F(CountersTest, TheCountersAnswerOnlyWhenThePlayerFacesThem) {
  // A walking pose ("up") counts as facing just as the standing one does. The last case faces the
  // right way but stands one column beside the talk tile, so direction alone is not enough.
  const struct {
    const char* area;
    Tile at;
    const char* pose;
    bool greets;
  } cases[] = {
      {"town1Heal", kHealCounter, "up stop", true},     {"town2Heal", kHealCounter, "up", true},
      {"town1Heal", kHealCounter, "down stop", false},  {"town1Heal", kHealCounter, "left stop", false},
      {"town1Heal", kHealCounter, "right stop", false}, {"town1Mart", kMartCounter, "left stop", true},
      {"town1Mart", kMartCounter, "up stop", false},    {"town1Heal", {6, 5}, "up stop", false},
  };
  for (const auto& c : cases) {
    enterFacing(c.area, c.at, c.pose);
    pressA();
    EXPECT_EQ(static_cast<bool>(v().dialogState.pop), c.greets) << c.area << " " << c.pose;
    // The controls must be locked exactly when a greeting opened; an A that finds no counter
    // leaves the player free to walk.
    EXPECT_EQ(v().worldControlsEnabled, !c.greets) << c.area << " " << c.pose;
    world::teardownWorld();
  }
}

// Walking straight at a counter from the door ends in front of it, on the
// tile where A greets: the counter holds however long the arrow is held.
TEST_F(CountersTest, WalkingUpFromTheDoorStopsInFrontOfTheCounter) {
  const struct {
    const char* area;
    Tile arrival;
    int stepsRight;  // to the counter's column
    const char* pose;  // the last walk: up to a rest centre's counter, left to a mart's
  } cases[] = {
      {"town1Heal", {7, 9}, 0, "up stop"},
      {"town2Heal", {7, 9}, 0, "up stop"},
      {"town3Heal", {6, 9}, 1, "up stop"},
      {"town1Mart", {4, 9}, 0, "left stop"},
      {"town2Mart", {4, 9}, 0, "left stop"},
      {"town3Mart", {4, 9}, 0, "left stop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    const bool heal = std::string(c.area).find("Heal") != std::string::npos;
    const Tile counter = heal ? kHealCounter : kMartCounter;
    saveLocation({{"location", c.area}, {"x", c.arrival.x}, {"y", c.arrival.y}});
    enter();
    advanceFrames(2);
    // Only town3Heal needs this: its door is at column 6 and the counter's talk tile at column 7.
    if (c.stepsRight) walk(v().rightArrow, c.stepsRight);
    // A mart is walked in two legs: up from y 9 to 4, which is 5 steps, then left along the
    // counter's row. A rest centre needs only the upward walk.
    if (!heal) walk(v().upArrow, c.arrival.y - counter.y);
    walk(heal ? v().upArrow : v().leftArrow, 10);  // 2 s: twice as far as the way to the counter
    EXPECT_EQ(tile(), counter);
    // The saved position must agree with the sprite's tile. A missing key reads as 0, which is no
    // counter coordinate, so it fails too.
    EXPECT_EQ(world::locSave().value("y", 0), counter.y);
    EXPECT_EQ(world::locSave().value("x", 0), counter.x);
    EXPECT_EQ(pose(), c.pose);
    pressA();
    EXPECT_TRUE(v().dialogState.pop) << "the counter answers across it";
    world::teardownWorld();
  }
}

TEST_F(CountersTest, TheNurseStandsOnlyInTheHealRoomsAndTown1sLightsGoDark) {
  enterFacing("town1Heal", kHealCounter, "up stop");
  ASSERT_TRUE(v().nurse.sprite);
  EXPECT_EQ(v().worldEngine->spriteTile(v().nurse.sprite.get())->column, 7);
  EXPECT_FALSE(v().nurse.sprite->isPlaying());
  advanceMs(100);
  for (int c = 5; c <= 8; ++c) EXPECT_EQ(light(c), 0.f) << c;
  world::teardownWorld();
  enterFacing("town2Heal", kHealCounter, "up stop");
  advanceMs(100);
  EXPECT_EQ(light(5), 1.f);  // as the map draws it
  world::teardownWorld();
  enterFacing("town1Mart", kMartCounter, "left stop");
  // Two rest centres were visited before this mart, so a nurse carried over from an earlier visit
  // would show here.
  EXPECT_FALSE(v().nurse.sprite);
}

TEST_F(CountersTest, BAtTheGreetingBowsAndHealsNothing) {
  enterFacing("town2Heal", kHealCounter, "up stop");
  save::setNewSaveArray(kSlot1Health, 60.5);  // the pet screen's rebuild stored it full
  pressA();
  releaseA();
  waitTyped();
  pressB();
  EXPECT_FALSE(v().dialogState.pop);
  EXPECT_TRUE(v().worldControlsEnabled);
  EXPECT_EQ(v().nurse.sprite->sequence(), "bow");
  advanceMs(3000);
  EXPECT_EQ(save::getNewSaveArray(kSlot1Health), 60.5);
}

TEST_F(CountersTest, TheHealWalksTheMachineAndRefills170ForTheCurrentSlotOnly) {
  enterFacing("town3Heal", kHealCounter, "up stop");
  // Neither value is 170 and the two differ, so a refill, an untouched slot and a mix-up between
  // slots can all be told apart.
  save::setNewSaveArray(kSlot1Health, 12.25);  // worn down by battles
  save::setNewSaveArray(kSlot2Health, 40);
  pressA();
  releaseA();
  waitTyped();
  pressA();  // yes
  // Taken after the frame that handled the yes, so the duration checked below runs from the start
  // of the heal and not from the greeting.
  const double start = nowMs();
  releaseA();
  EXPECT_FALSE(v().worldControlsEnabled);
  EXPECT_EQ(v().nurse.sprite->sequence(), "bow");
  // The exit does nothing while the nurse works.
  press(v().exitButton);
  release(v().exitButton);
  advanceMs(2000 + 1200 + 100);
  // The visit still stands more than three seconds after the exit was tapped, which shows that the
  // tap was dropped and not merely delayed.
  ASSERT_TRUE(world::visit());
  // Two columns left of the nurse's home column 7, to which it must be back by the time the thanks
  // appear.
  EXPECT_EQ(v().worldEngine->spriteTile(v().nurse.sprite.get())->column, 5);
  EXPECT_EQ(v().nurse.sprite->sequence(), "backwards");
  advanceMs(500);  // light 5 blinks
  EXPECT_EQ(light(5), 1.f);
  // The refill belongs to a later step of the heal: with the lights already blinking, the stored
  // health is still the old one.
  EXPECT_EQ(save::getNewSaveArray(kSlot1Health), 12.25);
  ASSERT_TRUE(advanceUntil([] { return static_cast<bool>(v().dialogState.pop); }, 30 * 20));
  // Accepts 15.65 to 15.95 seconds from the yes to the thanks box.
  EXPECT_NEAR(nowMs() - start, 15800, 150);
  EXPECT_EQ(save::getNewSaveArray(kSlot1Health), 170);
  EXPECT_EQ(save::getNewSaveArray(kSlot2Health), 40);
  EXPECT_EQ(v().worldEngine->spriteTile(v().nurse.sprite.get())->column, 7);
  for (int c = 5; c <= 8; ++c) EXPECT_EQ(light(c), 0.f) << c;
  waitTyped();
  EXPECT_EQ(world::dialogShownText(), world::kRestThanks);
  pressB();
  EXPECT_TRUE(v().worldControlsEnabled);
  advanceMs(3000);
  for (int c = 5; c <= 8; ++c) EXPECT_EQ(light(c), 0.f) << c;  // the blinking stopped
}

TEST_F(CountersTest, TheMartTakesOneItemAPressUpToTenOfEach) {
  // Neither entry holds a number. Both count as 0, but an entry is replaced only when its own item
  // is taken: the apple becomes 1 at the first press while the pizza keeps its text until its row
  // is used.
  save::setNewSaveArray(world::kMartAppleEntry, false);
  save::setNewSaveArray(world::kMartPizzaEntry, "lots");
  enterFacing("town2Mart", kMartCounter, "left stop");
  pressA();
  releaseA();
  waitTyped();
  pressA();  // yes: the A still held counts as the first press
  advanceFrames(1);
  ASSERT_TRUE(findByName(world::kMartCounterName));
  EXPECT_EQ(save::getNewSaveArray(world::kMartAppleEntry), 1);
  EXPECT_EQ(save::getNewSaveArray(world::kMartPizzaEntry), "lots");  // counts as 0, not rewritten
  advanceFrames(10);  // held: still one
  EXPECT_EQ(save::getNewSaveArray(world::kMartAppleEntry), 1);
  releaseA();
  // One apple is already taken, so twelve more presses would make 13; the count must stop at 10.
  for (int i = 0; i < 12; ++i) {
    pressA();
    releaseA();
  }
  EXPECT_EQ(save::getNewSaveArray(world::kMartAppleEntry), 10);
  // Entries count from 1 and the file's array from 0, hence the - 1. This also shows that the
  // count reached the file and not just memory.
  EXPECT_EQ(miscFile().at(world::kMartAppleEntry - 1), 10);
  // Up and down together: the pizza row.
  press(v().upArrow);
  press(v().downArrow);
  pressA();
  releaseA();
  release(v().upArrow);
  release(v().downArrow);
  advanceFrames(1);
  EXPECT_EQ(save::getNewSaveArray(world::kMartPizzaEntry), 1);
  EXPECT_EQ(save::getNewSaveArray(world::kMartAppleEntry), 10);
  pressB();
  EXPECT_FALSE(findByName(world::kMartCounterName));
  ASSERT_TRUE(v().dialogState.pop);
  releaseB();
  waitTyped();
  EXPECT_EQ(world::dialogShownText(), world::kMartThanks);
  pressA();
  EXPECT_TRUE(v().worldControlsEnabled);
}

TEST_F(CountersTest, AStoredCountGoesOnFromWhereItStands) {
  save::setNewSaveArray(world::kMartAppleEntry, 4);
  save::setNewSaveArray(world::kMartPizzaEntry, 10);
  enterFacing("town1Mart", kMartCounter, "left stop");
  pressA();
  releaseA();
  waitTyped();
  pressA();
  EXPECT_EQ(save::getNewSaveArray(world::kMartAppleEntry), 5);
  releaseA();
  // Down is held while A is pressed, which picks the pizza row. That count starts at its limit, so
  // the press must change neither the entry nor the label.
  press(v().downArrow);
  pressA();
  releaseA();
  EXPECT_EQ(save::getNewSaveArray(world::kMartPizzaEntry), 10);
  // The cast gives null both when no object has the name and when it is not a text, so the
  // assertion must come before the label is read.
  auto label = std::dynamic_pointer_cast<engine::Text>(findByName("worldMartCountpizza"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "10");
}

}  // namespace
}  // namespace worldtest
