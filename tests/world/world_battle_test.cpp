// The world battle on the test harness: its opening over the faded map, the
// stored health carried with its fractions, the shake that changes nothing,
// the win that may evolve under the beam, the loss that blacks out to a
// rest centre, and a visit's clean-up.
#include <string>

#include "battle/battle_flags.h"
#include "battle/fight/attack.h"
#include "battle/fight/battle_hud.h"
#include "battle/games_service.h"
#include "battle/growth.h"
#include "engine/display/display.h"
#include "save/save.h"
#include "species/next_forms.h"
#include "tests/world/world_fixture.h"
#include "world/dialog.h"
#include "world/inhabitants.h"
#include "world/world_battle.h"

namespace worldtest {
namespace {

using battle::Stage;
using nlohmann::json;
using world::Tile;

constexpr int kSlot1Health = 24;

class WorldBattleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    presetTips();
  }
  void enterAt(const std::string& area, Tile tile, json extra = json::object()) {
    json record = {{"location", area}, {"x", tile.x}, {"y", tile.y}};
    record.update(extra);
    saveLocation(record);
    enter();
    advanceFrames(2);
  }
  // The pet of slot 1, stored after the pet screen's build (which refills
  // the stored health) and before the world opens.
  void enterWithPet(const std::string& species, int level, const std::string& area, Tile tile,
                    json extra = json::object()) {
    storePet(species, level);
    save::setSaveArray(save::expKeys[1], 0);
    save::setSaveArray(save::hungerKeys[1], 4);
    save::setSaveArray(save::happinessKeys[1], 4);
    enterAt(area, tile, extra);
  }
  // Until the blackout's box has typed; then A closes it.
  void closeBlackOut() {
    ASSERT_TRUE(advanceUntil(
        [] { return world::dialogShownText() == world::kBlackOutLine && !v().dialogState.spitting; }, 30 * 600));
    EXPECT_TRUE(world::worldRun().worldBattleActive);  // until the box is closed
    press(v().aButton);
    advanceFrames(1);
    release(v().aButton);
    advanceFrames(1);
  }
  static bool countArrived() {
    auto b = battleNow();
    if (!b || !b->group()) return false;
    for (const auto& c : b->group()->children())
      if (c->name == "countImage" && c->x == 320.f) return true;
    return false;
  }
  static double storedHealth() { return save::getNewSaveArray(kSlot1Health).get<double>(); }
  static json slot1(const char* key) { return save::getSaveArray(key); }
  // Until both fills have grown (the shake panel is up by then).
  bool untilOpened() {
    return advanceUntil(
        [] { return battleNow() && battleNow()->foe.healthFill && battleNow()->foe.health == battle::kFullHealth; }, 30 * 20);
  }
};

TEST(WorldBattleRules, EvolutionPoolsAndTheBlackOutsRestCentre) {
  const struct {
    std::optional<Stage> stage;
    int level;
    const char* species;
    bool leveledUp, evolves;
  } evolutions[] = {
      {Stage::Sprigo, 3, "nibbo", true, true},       {Stage::Sprigo, 3, "nibbo", false, false},
      {Stage::Sprigo, 2, "nibbo", true, false},      {Stage::Budlet, 10, "bublet", false, true},
      {Stage::Budlet, 9, "bublet", true, false},     {Stage::Fledgar, 15, "embrik", false, true},
      {Stage::Valorim, 24, "kittarn", false, true},  {Stage::Valorim, 24, "pridor", true, false},
      {Stage::Valorim, 33, "pridor", false, true},   {Stage::Valorim, 40, "shadeimp", true, false},
      {Stage::Zephran, 33, "chromax", false, true},  {Stage::Zephran, 60, "blazekit", true, false},
      {Stage::Pinnark, 42, "brastok", false, true},  {Stage::Pinnark, 41, "frostlupe", true, false},
      {Stage::Pinnark, 99, "zenithor", true, false}, {std::nullopt, 50, "nothing", true, false},
  };
  for (const auto& e : evolutions)
    EXPECT_EQ(world::worldEvolutionPasses(e.stage, e.level, e.species, e.leveledUp), e.evolves)
        << e.species << " " << e.level << " " << e.leveledUp;

  EXPECT_EQ(world::worldOpponentPoolRange(Stage::Sprigo), (std::pair{1, 11}));
  EXPECT_EQ(world::worldOpponentPoolRange(Stage::Budlet), (std::pair{1, 11}));
  EXPECT_EQ(world::worldOpponentPoolRange(Stage::Fledgar), (std::pair{6, 22}));
  EXPECT_EQ(world::worldOpponentPoolRange(Stage::Valorim), (std::pair{12, 41}));
  EXPECT_EQ(world::worldOpponentPoolRange(Stage::Zephran), (std::pair{12, 41}));
  EXPECT_EQ(world::worldOpponentPoolRange(Stage::Pinnark), (std::pair{20, 41}));
  EXPECT_EQ(world::worldOpponentPoolRange(std::nullopt), (std::pair{1, 11}));

  EXPECT_EQ(world::worldStartHealth(0), 1);
  EXPECT_EQ(world::worldStartHealth(0.5), 1);
  EXPECT_EQ(world::worldStartHealth(12.375), 12.375);
}

TEST_F(WorldBattleTest, TheBlackOutsRestCentreByRecordLocationOrNone) {
  const struct {
    json record;
    const char* centre;
  } cases[] = {
      {{{"location", "route3"}}, "town2Heal"},
      {{{"location", "route3"}, {"lastRestCenter", "town3Heal"}}, "town3Heal"},
      {{{"location", "town3"}, {"lastRestCenter", "town1Heal"}}, "town1Heal"},
      {{{"location", "cave"}, {"lastRestCenter", "../town9Heal"}}, "town2Heal"},  // damaged: absent
      {{{"location", "town3Mart"}, {"lastRestCenter", 7}}, "town3Heal"},
      {{{"location", "route1"}}, "town1Heal"},
      {{{"location", "startHouse"}}, "town1Heal"},
      {{{"location", "nowhere"}}, "town1Heal"},
      {json::object(), "town1Heal"},
      {false, "town1Heal"},
  };
  for (const auto& c : cases) {
    saveLocation(c.record);
    EXPECT_EQ(world::blackOutRestCentre(), c.centre) << c.record.dump();
  }
}

TEST_F(WorldBattleTest, ABattleOpensOverTheFadedMapAndLeavesThePetScreensFlagsAlone) {
  enterWithPet("embrik", 12, "route1", {14, 12});
  save::setNewSaveArray(kSlot1Health, 100.375);
  battle::whoGoes = "ally";
  battle::BATTLING = false;
  const bool notifications = battle::gamesService.notificationOkay;
  world::startWorldBattle("nibbo", 7);
  EXPECT_TRUE(world::worldRun().worldBattleActive);
  EXPECT_FALSE(v().worldControlsEnabled);
  advanceMs(world::kMapFadeOutMs + 100);
  EXPECT_FLOAT_EQ(v().worldEngine->mapAlpha(), 0);
  // The exit does nothing while the battle runs.
  press(v().exitButton);
  release(v().exitButton);
  ASSERT_TRUE(untilOpened());
  ASSERT_TRUE(world::visit());
  auto b = battleNow();
  EXPECT_EQ(b->foe.name, "nibbo");
  EXPECT_EQ(b->foe.level, 7);
  EXPECT_EQ(b->ally.level, 12);
  EXPECT_DOUBLE_EQ(b->ally.health, 100.375);  // the stored health, fraction and all
  EXPECT_FLOAT_EQ(b->ally.sprite->x, battle::battleXFor("embrik"));
  EXPECT_FLOAT_EQ(b->ally.sprite->y, 1060);
  EXPECT_FLOAT_EQ(b->ally.sprite->rotation, 90);
  const auto& bg = battle::growth().battleBackdrop.bg;
  ASSERT_TRUE(bg);
  EXPECT_FLOAT_EQ(bg->rotation, 270);
  EXPECT_FLOAT_EQ(bg->alpha, 1);
  const float e = battle::growth().extraScreenHeight - 200;
  EXPECT_FLOAT_EQ(b->foe.healthBar->y, 60 - e);
  EXPECT_FLOAT_EQ(b->foe.levelLabel->y, -7 - e);
  EXPECT_FLOAT_EQ(b->foe.fillBase, -4 - e);
  EXPECT_FLOAT_EQ(b->ally.healthBar->y, 1000);
  EXPECT_TRUE(b->rects.rects().empty());
  EXPECT_FALSE(battle::BATTLING);
  EXPECT_FALSE(battle::growth().fightInProgress);
  EXPECT_EQ(battle::gamesService.notificationOkay, notifications);

  // Shaking hard during COUNT shows a POWER but changes no damage.
  ASSERT_TRUE(advanceUntil(countArrived, 30 * 20));
  for (int i = 0; i < 25; ++i) shake();
  ASSERT_TRUE(advanceUntil([&] { return b->firstTurnDone; }, 30 * 20));
  EXPECT_EQ(b->POWER_ADD, 0);
  EXPECT_FALSE(b->ally.powerValue);
  EXPECT_EQ(battle::whoGoes, "ally");  // the world's turn is its own
  EXPECT_NE(b->ownTurn, "nothing");
  ASSERT_TRUE(advanceUntil([&] { return b->foe.health < 170 || b->ally.health < 100.375; }, 30 * 20));
  const bool petHit = b->ally.health < 100.375;
  const int expected = petHit ? battle::rawDamage({7, Stage::Sprigo}, {12, Stage::Fledgar})
                              : battle::rawDamage({12, Stage::Fledgar}, {7, Stage::Sprigo});
  EXPECT_TRUE(printed("realDamage = " + std::to_string(expected))) << petHit;
}

TEST_F(WorldBattleTest, HealthIsCarriedWithItsFractionsFromOneBattleToTheNext) {
  // The slow blobbit is beaten to the first attack by the nibbo, and then
  // ends it with one hit.
  enterWithPet("blobbit", 5, "route1", {14, 12});
  save::setNewSaveArray(kSlot1Health, 150.375);
  world::startWorldBattle("nibbo", 1);
  ASSERT_TRUE(untilOpened());
  auto first = battleNow();
  EXPECT_DOUBLE_EQ(first->ally.health, 150.375);
  // Each hit on the pet is stored as soon as its bar has drained.
  double lastShown = 150.375;
  int hits = 0;
  ASSERT_TRUE(advanceUntil(
      [&] {
        if (first->ally.health != lastShown && first->ally.health == storedHealth()) {
          lastShown = first->ally.health;
          ++hits;
        }
        return battleOver();
      },
      30 * 300));
  EXPECT_TRUE(v().worldBattleWon);
  EXPECT_GE(hits, 1);
  EXPECT_DOUBLE_EQ(storedHealth(), lastShown);
  EXPECT_DOUBLE_EQ(storedHealth(), 150.375 - 25.5 * hits);
  EXPECT_TRUE(v().worldControlsEnabled);
  advanceMs(400);
  EXPECT_FLOAT_EQ(v().worldEngine->mapAlpha(), 1);
  EXPECT_EQ(slot1("hunger"), 3);
  EXPECT_EQ(slot1("happiness"), 4);  // a win leaves it alone
  EXPECT_FALSE(battleNow());
  EXPECT_FALSE(battle::growth().battleBackdrop.bg);

  // The next battle of the visit starts where the last one left off.
  world::startWorldBattle("nibbo", 1);
  ASSERT_TRUE(untilOpened());
  EXPECT_DOUBLE_EQ(battleNow()->ally.health, lastShown);
}

TEST_F(WorldBattleTest, ALossBlacksOutToTheRestCentreAndTheNurseHealsIt) {
  const struct {
    const char* area;
    Tile tile;
    json extra;
    const char* centre;
    Tile arrival;
  } cases[] = {
      {"route3", {3, 30}, json::object(), "town2Heal", {7, 9}},
      {"route3", {3, 30}, {{"lastRestCenter", "town3Heal"}}, "town3Heal", {6, 9}},
      {"route1", {14, 12}, {{"lastRestCenter", "bogus"}}, "town1Heal", {7, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.centre);
    enterWithPet("embrik", 1, c.area, c.tile, c.extra);
    world::startWorldBattle("brastok", 50);
    ASSERT_TRUE(advanceUntil([] { return battleNow() && battleNow()->firstTurnDone && battleNow()->ally.health == 0; }, 30 * 300));
    EXPECT_GT(storedHealth(), 0);  // the bar is still draining
    advanceFrames(1);
    EXPECT_EQ(storedHealth(), 0);
    closeBlackOut();
    EXPECT_FALSE(world::worldRun().worldBattleActive);
    EXPECT_FALSE(v().worldControlsEnabled);
    EXPECT_FALSE(v().worldBattleWon);
    EXPECT_EQ(slot1("happiness"), 3);
    EXPECT_EQ(slot1("hunger"), 3);
    advanceMs(900);
    EXPECT_EQ(area(), c.centre);
    EXPECT_EQ(tile(), c.arrival);
    EXPECT_TRUE(v().worldControlsEnabled);
    EXPECT_EQ(world::locSave().value("location", ""), c.centre);
    EXPECT_EQ(storedHealth(), 0);  // the blackout heals nothing
    world::teardownWorld();
  }

  // At the town2 centre after the loss: the nurse brings it back to 170.
  enterWithPet("embrik", 1, "route3", {3, 30});
  world::startWorldBattle("brastok", 50);
  closeBlackOut();
  advanceMs(900);
  ASSERT_EQ(area(), "town2Heal");
  walk(v().upArrow, 5);
  ASSERT_EQ(tile(), (Tile{7, 5}));  // in front of the counter
  press(v().aButton);
  advanceFrames(1);
  release(v().aButton);
  ASSERT_TRUE(advanceUntil([] { return !v().dialogState.spitting; }, 30 * 20));
  press(v().aButton);  // yes
  advanceFrames(1);
  release(v().aButton);
  ASSERT_TRUE(advanceUntil([] { return storedHealth() == 170; }, 30 * 20));

  // A beaten, unhealed pet starts its next battle at 1.
  save::setNewSaveArray(kSlot1Health, 0);
  ASSERT_TRUE(advanceUntil([] { return !v().dialogState.spitting; }, 30 * 20));
  press(v().bButton);
  advanceFrames(1);
  release(v().bButton);
  advanceFrames(2);
  world::startWorldBattle("nibbo", 1);
  ASSERT_TRUE(untilOpened());
  EXPECT_DOUBLE_EQ(battleNow()->ally.health, 1);
}

TEST_F(WorldBattleTest, AWonBattleEvolvesInPlaceUnderTheBeamByTheWorldsOwnTest) {
  const struct {
    const char* species;
    int level;
    int happiness;
    const char* becomes;  // the species after the battle
  } cases[] = {
      {"bublet", 10, 1, nullptr},  // the main next form, even unhappy
      {"nibbo", 3, 4, "nibbo"},    // the first stage needs a level gained
      {"brastok", 42, 4, nullptr},  // no partner needed, no slot emptied
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.species);
    enterWithPet(c.species, c.level, "route1", {14, 12});
    save::setSaveArray(save::happinessKeys[1], c.happiness);
    save::setSaveArray(save::speciesKeys[2], "frostlupe");
    battle::setIfLevelUp(false);
    const std::string expected = c.becomes ? c.becomes : std::string(species::nextFormOf(c.species, 6));
    world::startWorldBattle("nibbo", 1);
    bool beamSeen = false;
    ASSERT_TRUE(winByDodging(30 * 600, [&] {
      beamSeen = beamSeen || findByName("worldEvolutionBeam");
      return true;
    }));
    EXPECT_EQ(save::currentSpecies(), expected);
    EXPECT_EQ(beamSeen, !c.becomes);
    EXPECT_EQ(slot1("happiness"), c.becomes ? c.happiness : 6);
    EXPECT_EQ(slot1("level"), c.level);
    EXPECT_EQ(save::getSaveArray(save::speciesKeys[2]), "frostlupe");
    EXPECT_FALSE(findByName("worldEvolutionBeam"));
    EXPECT_FALSE(findByName("worldBattlePet"));
    world::teardownWorld();
  }
}

TEST_F(WorldBattleTest, TheTipsComeFromTheStringTableAndShowOnceForBothBattles) {
  save::setNewSaveArray(1, false);
  save::setNewSaveArray(2, false);
  enterWithPet("embrik", 12, "route1", {14, 12});
  world::startWorldBattle("nibbo", 12);
  ASSERT_TRUE(advanceUntil([this] { return !alerts().empty(); }, 30 * 30));
  EXPECT_EQ(alerts()[0].title, "VOXA-R9 INFO");
  EXPECT_EQ(alerts()[0].message, "Shake During 'Count'");
  EXPECT_EQ(save::getNewSaveArray(2), true);
  ASSERT_TRUE(pressAlertButton("OK"));
  ASSERT_TRUE(advanceUntil([this] { return !alerts().empty(); }, 30 * 120));
  EXPECT_EQ(alerts()[0].message,
            "Tap your Zindle right before the enemy attack hits to dodge. One try per attack.");
  EXPECT_TRUE(battleNow()->shot);  // it came up while the foe's shot flew
  EXPECT_EQ(save::getNewSaveArray(1), true);
  ASSERT_TRUE(pressAlertButton("OK"));
  ASSERT_TRUE(winByDodging());
  // The next battle shows neither.
  world::startWorldBattle("nibbo", 1);
  ASSERT_TRUE(advanceUntil([] { return battleNow() && battleNow()->firstTurnDone; }, 30 * 60));
  advanceMs(3000);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(WorldBattleTest, VisitsWithBattlesCutAnywhereLeaveTheLiveCountsUnchanged) {
  pet::startGame();
  pet::teardownGameScreen();
  advanceFrames(2);
  const auto before = engine().liveCounts();
  for (int i = 0; i < 10; ++i) {
    saveLocation({{"location", "route3"}, {"x", 8}, {"y", 20 + i % 3}});
    world::enterWorld();
    advanceFrames(1);
    if (i % 3 == 0) world::startWorldBattle("nibbo", 1);
    advanceMs(1500 + 2500 * i);  // a trainer's talk, the battle's layout, shake phase or turns
    world::teardownWorld();
    world::worldRun().worldBattleActive = false;
    advanceFrames(2);
  }
  // And one visit with a battle fought to its end.
  saveLocation({{"location", "route1"}, {"x", 14}, {"y", 12}});
  world::enterWorld();
  advanceFrames(1);
  world::startWorldBattle("nibbo", 1);
  ASSERT_TRUE(winByDodging());
  advanceMs(500);
  world::teardownWorld();
  advanceFrames(2);
  EXPECT_EQ(engine().liveCounts(), before);
}

}  // namespace
}  // namespace worldtest
