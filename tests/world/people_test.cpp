// The world's people, trainers and bosses: who stands where, the talk and
// sight rules, the walk-up, the bosses' flags, and a visit's clean-up.
#include <string>

#include "battle/battle_flags.h"
#include "world/dialog.h"
#include "world/inhabitants.h"
#include "world/people.h"
#include "tests/world/world_fixture.h"

namespace worldtest {
namespace {

using nlohmann::json;
using world::Tile;

class PeopleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    presetTips();
  }
  void enterAt(const std::string& area, Tile tile) {
    saveLocation({{"location", area}, {"x", tile.x}, {"y", tile.y}});
    enter();
  }
  static std::shared_ptr<world::WorldPerson> person(int index) {
    auto it = v().worldPeople.find(index);
    return it == v().worldPeople.end() ? nullptr : it->second;
  }
  static Tile tileOf(int index) {
    auto t = v().worldEngine->spriteTile(person(index)->sprite.get());
    return t ? Tile{t->column, t->row} : Tile{};
  }
  static int marks() { return countNamed("worldMark"); }
  static int countNamed(const std::string& name) {
    int n = 0;
    forEachUnder(v().screen.group(), [&](const engine::Object& o) { n += o.name == name && !o.isRemoved(); });
    return n;
  }
  static void forEachUnder(const engine::GroupPtr& g, const std::function<void(const engine::Object&)>& fn) {
    for (const auto& child : g->children()) {
      fn(*child);
      if (auto sub = std::dynamic_pointer_cast<engine::Group>(child)) forEachUnder(sub, fn);
    }
  }
  // Waits for the box to finish typing, then closes it with a fresh A.
  void closeDialogWithA() {
    for (int i = 0; i < 400 && v().dialogState.spitting; ++i) advanceFrames(1);
    ASSERT_FALSE(v().dialogState.spitting);
    press(v().aButton);
    advanceFrames(1);
    release(v().aButton);
    advanceFrames(1);
  }
  void tapA() {
    press(v().aButton);
    advanceFrames(1);
  }
};

TEST_F(PeopleTest, EachAreaGetsItsOwnInhabitantsAndOnlyThose) {
  const struct {
    const char* area;
    Tile at;
    std::vector<int> indices;
  } cases[] = {
      {"route1", {30, 15}, {1, 2, 4, 5, 6, 7, 8}},
      {"route3", {3, 30}, {39, 40, 41, 42, 43, 44}},
      {"town2Building1", {5, 8}, {25, 26, 27, 28}},
      {"startHouse", {5, 5}, {30}},
      {"town3", {20, 25}, {48}},
      {"town1", {31, 12}, {}},
  };
  for (const auto& c : cases) {
    enterAt(c.area, c.at);
    std::vector<int> shown;
    for (const auto& [index, p] : v().worldPeople)
      if (p && p->sprite) shown.push_back(index);
    EXPECT_EQ(shown, c.indices) << c.area;
    for (int index : c.indices) {
      const auto* row = &world::inhabitantTiles[0];
      for (const auto& r : world::inhabitantTiles)
        if (r.index == index) row = &r;
      EXPECT_EQ(tileOf(index), row->home) << index;
      EXPECT_TRUE(v().worldEngine->physics()->bodyOf(person(index)->sprite.get())) << index;
    }
    world::teardownWorld();
  }
}

TEST_F(PeopleTest, APersonTurnsAndSaysItsLineOnAAndListensAgainASecondLater) {
  enterAt("startHouse", {4, 4});  // right of the girl at (3, 4)
  advanceFrames(2);
  EXPECT_EQ(person(30)->sprite->sequence(), "right stop");
  // Not beside her: A does nothing.
  tapA();
  release(v().aButton);
  advanceFrames(1);
  world::teardownWorld();

  enterAt("startHouse", {3, 5});  // below her
  advanceFrames(2);
  tapA();
  EXPECT_EQ(person(30)->sprite->sequence(), "down stop");
  EXPECT_FALSE(v().worldControlsEnabled);
  ASSERT_TRUE(v().dialogState.pop);
  release(v().aButton);
  closeDialogWithA();
  EXPECT_FALSE(v().dialogState.pop);
  EXPECT_TRUE(v().worldControlsEnabled);
  // Within the second after the close A does nothing; once it is over an A
  // still held opens the talk again.
  press(v().aButton);
  advanceMs(500);
  EXPECT_FALSE(v().dialogState.pop);
  advanceMs(600);
  EXPECT_TRUE(v().dialogState.pop);
  advanceMs(1000);
  EXPECT_EQ(world::dialogShownText().substr(0, 12), "All Children");
}

// Trainer 40 stands at (8, 18) looking down the map.
TEST_F(PeopleTest, ASpottedTrainerWalksUpAndChallengesAtItsDistance) {
  const struct {
    int distance;
    double lineAfterMs;  // from the spot to the battle line's box
    Tile approach;
  } cases[] = {{1, 1400, {8, 18}}, {5, 2200, {8, 22}}};
  for (const auto& c : cases) {
    enterAt("route3", {8, 18 + c.distance});
    advanceFrames(1);  // the spot
    EXPECT_TRUE(v().npcLock);
    EXPECT_TRUE(person(40)->hasBattled);
    EXPECT_EQ(marks(), 1);
    advanceMs(engine::kFrameMs);
    advanceMs(1000);
    EXPECT_EQ(marks(), 0);
    advanceMs(c.lineAfterMs - 1000 - 2 * engine::kFrameMs);
    EXPECT_FALSE(v().dialogState.pop) << c.distance;
    advanceMs(2 * engine::kFrameMs);
    EXPECT_TRUE(v().dialogState.pop) << c.distance;
    EXPECT_EQ(tileOf(40), c.approach) << c.distance;
    EXPECT_EQ(tile(), (Tile{8, 18 + c.distance}));  // the player stays put
    // The exit (under the box's edge) is refused while the box is up.
    press(v().exitButton);
    release(v().exitButton);
    advanceMs(700);
    ASSERT_TRUE(world::visit());
    advanceMs(3000);
    EXPECT_EQ(world::dialogShownText(), "VOXA-WORLD Is Awesome!");
    closeDialogWithA();
    EXPECT_FALSE(v().npcLock);
    EXPECT_FALSE(v().worldControlsEnabled);  // the battle has begun
    ASSERT_TRUE(winByDodging());
    // A second after the battle, A on a tile beside the trainer's new spot
    // gives its after line, never a new challenge.
    advanceMs(1100);
    EXPECT_TRUE(v().worldControlsEnabled);
    EXPECT_EQ(person(40)->talkTiles[2], (std::array<int, 2>{c.approach.x, c.approach.y + 1}));
    world::teardownWorld();
    // The next load builds it at home, unbattled.
    enterAt("route3", {3, 30});
    EXPECT_EQ(tileOf(40), (Tile{8, 18}));
    EXPECT_FALSE(person(40)->hasBattled);
    world::teardownWorld();
  }
}

TEST_F(PeopleTest, TheExitIsRefusedDuringTheWalkUp) {
  enterAt("route3", {8, 23});
  advanceFrames(1);
  ASSERT_TRUE(v().npcLock);
  ASSERT_TRUE(tap(v().exitButton));
  advanceMs(1200);  // the mark is gone, the trainer slides
  ASSERT_TRUE(tap(v().exitButton));
  advanceMs(700);
  EXPECT_TRUE(world::visit());
}

TEST_F(PeopleTest, TalkingToATrainerFirstChallengesWithoutTheWalkThenGivesTheAfterLine) {
  enterAt("route3", {9, 18});  // right of trainer 40, outside its sight
  advanceFrames(2);
  EXPECT_FALSE(v().npcLock);
  tapA();
  EXPECT_EQ(person(40)->sprite->sequence(), "right stop");
  EXPECT_TRUE(v().npcLock);
  EXPECT_EQ(marks(), 1);
  release(v().aButton);
  advanceMs(1000);
  EXPECT_EQ(marks(), 0);
  ASSERT_TRUE(v().dialogState.pop);
  EXPECT_EQ(tileOf(40), (Tile{8, 18}));
  closeDialogWithA();
  EXPECT_FALSE(v().npcLock);
  ASSERT_TRUE(winByDodging());
  EXPECT_TRUE(v().worldControlsEnabled);
  advanceMs(1100);  // the poller is back
  tapA();
  ASSERT_TRUE(v().dialogState.pop);
  EXPECT_FALSE(v().npcLock);
  release(v().aButton);
  advanceMs(1200);
  EXPECT_EQ(world::dialogShownText(), "I can be here all day!");
  closeDialogWithA();
  EXPECT_TRUE(v().worldControlsEnabled);
}

TEST_F(PeopleTest, OnTheFirstSightTileWithAHeldTheSightWins) {
  enterAt("route3", {8, 19});
  press(v().aButton);
  advanceFrames(1);
  EXPECT_TRUE(v().npcLock);
  advanceMs(1400);
  ASSERT_TRUE(v().dialogState.pop);
  advanceMs(600);
  EXPECT_EQ(world::dialogShownText().substr(0, 10), "VOXA-WORLD");  // not the after line
}

// The cave boss at (20, 11) looks down the map; its flag is misc 28.
TEST_F(PeopleTest, ABossWinIsKeptAtOnceEvenWhenTheAppClosesRightAfter) {
  enterAt("cave", {20, 12});
  advanceFrames(1);
  EXPECT_TRUE(v().npcLock);
  advanceMs(1400);
  ASSERT_TRUE(v().dialogState.pop);
  world::worldRun().worldBattleActive = true;  // as a running battle
  closeDialogWithA();
  world::winWorldBattle();
  EXPECT_EQ(save::getNewSaveArray(28), true);
  EXPECT_EQ(miscFile().at(27), true);  // on disk at the win
  world::teardownWorld();  // the app closes within the second
  world::worldRun().worldBattleActive = false;

  enterAt("cave", {20, 14});
  advanceFrames(2);
  EXPECT_TRUE(!person(21) || !person(21)->sprite);
}

TEST_F(PeopleTest, ABeatenTown3BossLeavesASecondAfterTheBattleWithItsAlert) {
  presetTips();
  enterAt("town3", {20, 20});
  advanceFrames(1);
  advanceMs(1400);
  closeDialogWithA();
  ASSERT_TRUE(battleNow());
  advanceMs(2700);  // the map's fade and the layout: the battle opens
  EXPECT_EQ(battle::getOppZindleName(), "zenithor");
  EXPECT_EQ(battleNow()->foe.level, person(48)->level);
  // The flag and "time2" are written in the frame of the win.
  bool keptAtTheWin = false;
  winByDodging(30 * 600, [&] {
    if (!v().worldBattleWon) return true;
    keptAtTheWin = save::getNewNewSaveArray(20) == true && save::getSaveArray("time2") == "zenithor";
    return false;
  });
  ASSERT_TRUE(v().worldBattleWon);
  EXPECT_TRUE(keptAtTheWin);
  ASSERT_TRUE(winByDodging());
  EXPECT_TRUE(alerts().empty());
  advanceMs(900);
  EXPECT_TRUE(person(48)->sprite);
  advanceMs(300);
  EXPECT_FALSE(person(48)->sprite);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].message, world::kTown3BossAlert);
}

TEST_F(PeopleTest, ALostBossBattleLeavesTheFlagAndTheBossComesBack) {
  presetTips();
  enterAt("cave", {21, 11});  // beside it: A is needed
  advanceFrames(2);
  EXPECT_FALSE(v().npcLock);
  tapA();
  EXPECT_TRUE(v().npcLock);
  release(v().aButton);
  advanceMs(1000);
  ASSERT_TRUE(v().dialogState.pop);
  closeDialogWithA();  // a level-5 embrik against the level-30 brastok
  ASSERT_TRUE(advanceUntil([] { return world::dialogShownText() == world::kBlackOutLine; }, 30 * 600));
  EXPECT_FALSE(v().worldBattleWon);
  closeDialogWithA();
  advanceMs(1000);
  EXPECT_EQ(area(), "town2Heal");
  EXPECT_NE(save::getNewSaveArray(28), true);
  world::teardownWorld();
  enterAt("cave", {20, 14});
  EXPECT_TRUE(person(21)->sprite);
  EXPECT_FALSE(person(21)->hasBattled);
}

TEST_F(PeopleTest, TheLabLineChangesOnlyOnceBothBossesAreBeaten) {
  enterAt("lab1", {4, 4});
  EXPECT_EQ(person(24)->line, world::kLabLineBefore);
  world::teardownWorld();
  save::setNewSaveArray(28, true);
  enterAt("lab1", {4, 4});
  EXPECT_EQ(person(24)->line, world::kLabLineBefore);
  world::teardownWorld();
  save::setNewSaveArray(29, true);
  enterAt("lab1", {4, 4});
  EXPECT_EQ(person(24)->line, world::kLabLineAfter);
}

TEST_F(PeopleTest, TenVisitsWithTalksAndChallengesLeaveTheLiveCountsUnchanged) {
  pet::startGame();
  pet::teardownGameScreen();
  advanceFrames(2);
  const auto before = engine().liveCounts();
  for (int i = 0; i < 10; ++i) {
    saveLocation({{"location", "route3"}, {"x", 8}, {"y", 20 + i % 3}});
    world::enterWorld();
    advanceMs(1000 + 300 * i);  // mid mark, mid walk-up or in the battle line
    world::teardownWorld();
    advanceFrames(2);
  }
  EXPECT_EQ(engine().liveCounts(), before);
}

}  // namespace
}  // namespace worldtest
