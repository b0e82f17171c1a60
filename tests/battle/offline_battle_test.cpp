// The offline battle on a standing pet screen: the turned layout, the shake
// phase and its tip, the player's dodges, a lost and a won battle as the
// file keeps them, and the teardown.
#include <cmath>

#include "battle/battle_flags.h"
#include "battle/fight/attack.h"
#include "battle/fight/battle_hud.h"
#include "battle/fight/battle_rules.h"
#include "battle/growth.h"
#include "engine/anim/transition.h"
#include "pet/pet_actor.h"
#include "species/catalogue.h"
#include "tests/battle/offline_fixture.h"

namespace battletest {
namespace {

class OfflineBattle : public OfflineBattleTest {
 protected:
  // The menu's "BATTLE", as the player picks it.
  void pickBattle() {
    ASSERT_TRUE(tap(pet::build().battleButtonTouch));
    advanceMs(200);
    ASSERT_TRUE(tap(findByName("BATTLE")));
  }
  static std::filesystem::path shots() { return test::screenshotDir("battle"); }
};

TEST_F(OfflineBattle, BattleFromTheMenuTurnsTheScreenAndBuildsTheHud) {
  presetTips();
  build({.species = "embrik", .level = 3, .droppings = 2});
  ASSERT_EQ(pet::build().poopSprites.size(), 2u);
  pet::petSprite->xScale = -pet::petSprite->xScale;  // caught walking the other way
  pickBattle();
  EXPECT_TRUE(battle::BATTLING);
  EXPECT_TRUE(battle::growth().fightInProgress);
  EXPECT_TRUE(pet::build().poopSprites.empty());
  EXPECT_EQ(saved("poop"), 2);

  advanceMs(1100 + 800);  // staging, then the HUD's slide and the fills (17 frames)
  auto b = battleNow();
  ASSERT_TRUE(b);
  EXPECT_TRUE(pet::build().isBusy);
  EXPECT_FALSE(battle::gamesService.notificationOkay);
  EXPECT_TRUE(engine::timer::isPaused(pet::careTickTimer));
  EXPECT_FLOAT_EQ(pet::petSprite->rotation, 90);
  EXPECT_GT(pet::petSprite->xScale, 0);
  EXPECT_FLOAT_EQ(pet::petSprite->x, battle::battleXFor("embrik"));
  EXPECT_FLOAT_EQ(pet::petSprite->y, 1060);
  EXPECT_FLOAT_EQ(pet::build().backgroundImage->rotation, 90);
  EXPECT_FLOAT_EQ(pet::build().backgroundImage->xScale, 1.4f);

  const float f = battle::foeShift();
  EXPECT_FLOAT_EQ(b->ally.healthBar->y, 1000);
  EXPECT_FLOAT_EQ(b->foe.healthBar->y, 35 - f);
  EXPECT_EQ(b->ally.levelLabel->text(), "lv:3");
  EXPECT_FLOAT_EQ(b->ally.levelLabel->y, 1065);
  EXPECT_GE(b->foe.level, 1);
  EXPECT_LE(b->foe.level, 4);
  EXPECT_DOUBLE_EQ(b->ally.health, 170);
  EXPECT_DOUBLE_EQ(b->foe.health, 170);
  const engine::Bounds fill = b->ally.healthFill->contentBounds();
  EXPECT_NEAR(fill.yMin, battle::kAllyFillBase, 1);
  EXPECT_NEAR(fill.yMax, battle::kAllyFillBase + 170, 1);
  EXPECT_EQ(b->rects.returnNum(), 5);
  ASSERT_TRUE(b->foe.sprite);
  EXPECT_FLOAT_EQ(b->foe.sprite->rotation, 90);
  EXPECT_LT(b->foe.sprite->xScale, 0);
  EXPECT_FLOAT_EQ(b->foe.sprite->y, -20 - f);
  EXPECT_TRUE(printed("creating dodge rects 5"));
  // A "fledgar" pet meets positions 6 to 41 of the pool.
  const auto& pool = species::catalogue().opponentPool;
  const auto at = std::find(pool.begin(), pool.end(), b->foe.name);
  ASSERT_NE(at, pool.end());
  EXPECT_GE(at - pool.begin() + 1, 6);
  EXPECT_LE(at - pool.begin() + 1, 41);

  // After the shake phase the turns run on the turned layout.
  ASSERT_TRUE(advanceUntil([&] { return b->shot != nullptr; }, 30 * 30));
  screenshot(shots() / "shot-in-flight.png");
  ASSERT_TRUE(runOut());
}

TEST_F(OfflineBattle, ShakesCountOnlyDuringCountAndSetThePower) {
  presetTips();
  build();
  battle::enterOfflineBattle("nibbo", 1);
  advanceMs(1100 + 500);
  shakes(2);  // before COUNT: nothing counts
  ASSERT_TRUE(untilCount());
  EXPECT_FALSE(printed("shake 1"));
  screenshot(shots() / "shake-panel.png");
  shakes(6);  // three counted samples each
  EXPECT_TRUE(printed("shake 18"));
  advanceMs(5000);
  shakes(1);  // after the window
  EXPECT_FALSE(printed("shake 19"));
  auto b = battleNow();
  advanceMs(600);
  EXPECT_DOUBLE_EQ(b->POWER_ADD, 100);
  auto number = findByName("powerNumber");
  ASSERT_TRUE(number);
  EXPECT_EQ(std::static_pointer_cast<engine::Text>(number)->text(), "100");
  ASSERT_TRUE(runOut());
  EXPECT_TRUE(printed("POWER_ADD = 100"));
}

TEST_F(OfflineBattle, TheShakeTipStopsTheWindowUntilOkAndIsStoredFirst) {
  save::setNewSaveArray(1, true);  // only the dodge tip already shown
  build();
  battle::enterOfflineBattle("nibbo", 1);
  advanceMs(1100);
  ASSERT_TRUE(untilCount());
  shake();  // inside the first 500 ms: counts
  EXPECT_TRUE(printed("shake 3"));
  advanceMs(400);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].title, "VOXA-R9 INFO");
  EXPECT_EQ(alerts()[0].message, "Shake during 'COUNT'");
  EXPECT_EQ(save::getNewSaveArray(2), true);  // stored before "OK"
  shake();  // while the tip is up: nothing counts
  EXPECT_FALSE(printed("shake 4"));
  advanceMs(10000);  // the window's clock stands still meanwhile
  EXPECT_TRUE(findCountImage() && findCountImage()->x == 320.f);
  ASSERT_TRUE(pressAlertButton("OK"));
  shake();
  EXPECT_TRUE(printed("shake 6"));
  advanceMs(4100);  // 4500 ms were left
  EXPECT_TRUE(findCountImage() && findCountImage()->x == 320.f);
  advanceMs(800);
  EXPECT_FALSE(findCountImage() && findCountImage()->x == 320.f);
  advanceMs(600);
  EXPECT_DOUBLE_EQ(battleNow()->POWER_ADD, 20);  // 6 samples
  ASSERT_TRUE(runOut());
}

// Runs until the foe's shot is in the first half of the pet's window.
bool untilFoeShotInWindow(test::Harness& h) {
  return h.advanceUntil(
      [] {
        auto b = battle::currentBattle();
        if (!b || !b->shot || battle::whoGoes != "foe" || !pet::petSprite) return false;
        const auto w = battle::windowForFoeShot(pet::petSprite->y, std::fabs(pet::petSprite->contentWidth()));
        return w.contains(b->shot->y) && b->shot->y < w.low + 50;
      },
      30 * 60);
}

TEST_F(OfflineBattle, AFirstTapInTheWindowDodgesATapBeforeItSpendsTheTry) {
  presetTips();
  build({.species = "embrik", .level = 1});
  battle::enterOfflineBattle("brastok", 50);  // faster: it attacks first, and one hit ends it
  ASSERT_TRUE(untilFoeShotInWindow(*this));
  auto b = battleNow();
  const float petX = pet::petSprite->x;
  ASSERT_TRUE(tap(pet::petSprite));
  EXPECT_EQ(b->rects.returnNum(), 4);
  EXPECT_FLOAT_EQ(pet::petSprite->x, petX + 150);
  ASSERT_TRUE(advanceUntil([&] { return b->shot == nullptr; }, 60));
  EXPECT_DOUBLE_EQ(b->ally.health, 170);  // dodged: no damage

  // The next shot of the foe: a tap right at its launch spends the try.
  ASSERT_TRUE(advanceUntil([&] { return b->shot && battle::whoGoes == "foe"; }, 30 * 30));
  ASSERT_TRUE(tap(pet::petSprite));
  ASSERT_TRUE(untilFoeShotInWindow(*this));
  ASSERT_TRUE(tap(pet::petSprite));
  EXPECT_EQ(b->rects.returnNum(), 4);
  ASSERT_TRUE(advanceUntil([&] { return b->ally.health < 170; }, 60));
  ASSERT_TRUE(runOut());
}

TEST_F(OfflineBattle, ALostBattleLeavesThePetHurtAndUnhappyInTheFile) {
  presetTips();
  build({.species = "embrik", .level = 1, .exp = 120, .hunger = 3, .happiness = 3});
  battle::enterOfflineBattle("brastok", 50);
  ASSERT_TRUE(runOut());
  EXPECT_EQ(saved("happiness"), 2);
  EXPECT_EQ(saved("hunger"), 2);
  EXPECT_EQ(saved("level"), 1);
  EXPECT_EQ(saved("EXP"), 120);
  EXPECT_EQ(saved("zindle"), "embrik");
  EXPECT_TRUE(pet::build().isHurt);
  EXPECT_TRUE(printed("realDamage = " + std::to_string(battle::rawDamage({50, battle::Stage::Pinnark}, {1, battle::Stage::Fledgar}))));
  // The pet screen is given back.
  advanceMs(200);
  EXPECT_FALSE(battle::BATTLING);
  EXPECT_FALSE(battle::growth().fightInProgress);
  EXPECT_TRUE(battle::gamesService.notificationOkay);
  EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer));
  EXPECT_EQ(care::battleButtonHandler(), care::BattleButtonHandler::BattleButtonTouch);
  EXPECT_EQ(pet::petSprite->sequence(), "wounded");
  EXPECT_FLOAT_EQ(pet::petSprite->rotation, 0);
  EXPECT_FLOAT_EQ(pet::build().backgroundImage->rotation, 0);
  EXPECT_FALSE(battleNow());

  // At happiness 0 and hunger 0 a loss leaves both at 0.
  save::setSaveArray(save::happinessKeys[1], 0);
  save::setSaveArray(save::hungerKeys[1], 0);
  pet::build().isHurt = false;
  battle::enterOfflineBattle("brastok", 50);
  ASSERT_TRUE(runOut());
  EXPECT_EQ(saved("happiness"), 0);
  EXPECT_EQ(saved("hunger"), 0);
}

TEST_F(OfflineBattle, AWonBattleGainsALevelAndSavesTheRemainder) {
  presetTips();
  // 1990 of the 2000 EXP a "budlet" level costs: the bar fills at its second unit.
  build({.species = "bublet", .level = 5, .exp = 1990, .hunger = 4, .happiness = 3});
  battle::enterOfflineBattle("nibbo", 1);
  ASSERT_TRUE(runOut());
  EXPECT_EQ(saved("level"), 6);
  const double exp = saved("EXP").get<double>();
  const double gain = exp + 2 * 2000.0 / 300;  // the two units counted before the level
  EXPECT_NEAR(gain, std::round(gain), 1e-6);
  EXPECT_GE(gain, 300);
  EXPECT_LE(gain, 500);
  EXPECT_EQ(saved("hunger"), 3);
  EXPECT_EQ(saved("happiness"), 3);
  EXPECT_EQ(saved("zindle"), "bublet");  // level 6 is short of the stage's 10
  EXPECT_FALSE(pet::build().isHurt);
  EXPECT_FALSE(battle::getIfLevelUp());
}

TEST_F(OfflineBattle, TeardownAfterABattleLeavesTheLiveCountsUnchanged) {
  presetTips();
  build({.species = "bublet", .level = 5});
  pet::teardownGameScreen();
  advanceFrames(2);
  const auto before = engine().liveCounts();

  build({.species = "bublet", .level = 5});
  battle::enterOfflineBattle("nibbo", 1);
  ASSERT_TRUE(runOut());
  EXPECT_EQ(battle::getOppZindleName(), "nibbo");  // kept after the battle
  advanceMs(500);
  pet::teardownGameScreen();
  advanceFrames(2);
  EXPECT_EQ(engine().liveCounts(), before);
  EXPECT_FALSE(battle::getOppZindleName());  // the teardown clears it
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// One win short: level 9 of a "budlet" (threshold 10) with the bar one unit
// from full.
TEST_F(OfflineBattle, AWinThatReachesTheThresholdEvolvesAndEndsOnce) {
  presetTips();
  const struct {
    int happiness;
    const char* newForm;
  } cases[] = {{2, "ampheel"}, {3, "embrik"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newForm);
    build({.species = "bublet", .level = 9, .exp = 1990, .hunger = 4, .happiness = c.happiness});
    battle::enterOfflineBattle("nibbo", 1);
    ASSERT_TRUE(advanceUntil([] { return battle::isVOXAVOLVING; }, 30 * 120));
    EXPECT_EQ(saved("zindle"), c.newForm);
    EXPECT_EQ(saved("hunger"), 4);  // the battle has not ended yet
    ASSERT_TRUE(runOut(30 * 60));
    EXPECT_FALSE(battle::isVOXAVOLVING);
    EXPECT_EQ(saved("level"), 10);
    EXPECT_EQ(saved("happiness"), 6);
    EXPECT_EQ(saved("hunger"), 3);  // the battle's end ran once
    advanceMs(3000);
    EXPECT_EQ(saved("hunger"), 3);
    EXPECT_EQ(care::battleButtonHandler(), care::BattleButtonHandler::BattleButtonTouch);
    pet::teardownGameScreen();
  }
}

TEST_F(OfflineBattle, TeardownAfterAnEvolutionLeavesTheLiveCountsUnchanged) {
  presetTips();
  build({.species = "bublet", .level = 9});
  pet::teardownGameScreen();
  advanceFrames(2);
  const auto before = engine().liveCounts();
  build({.species = "bublet", .level = 9, .exp = 1990});
  battle::enterOfflineBattle("nibbo", 1);
  ASSERT_TRUE(runOut());
  EXPECT_EQ(saved("zindle"), "embrik");
  advanceMs(500);
  pet::teardownGameScreen();
  advanceFrames(2);
  EXPECT_EQ(engine().liveCounts(), before);
}

}  // namespace
}  // namespace battletest
