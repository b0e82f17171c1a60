// A save holding numbers far beyond int's range (edited by hand, or written
// by another build): the pet screen and the battle treat them as the largest
// (or smallest) value, and the game's own limits take it from there.
#include <climits>
#include <string>

#include "battle/fight/battle_hud.h"
#include "battle/growth.h"
#include "runner/run_rewards.h"
#include "save/typed_readers.h"
#include "tests/battle/offline_fixture.h"

namespace {

using nlohmann::json;

class StoredExtremes : public battletest::OfflineBattleTest {
 protected:
  // Stores the pet, then one of its values as the file may hold it.
  void buildWith(const std::string& key, const json& stored) {
    storePet({});
    save::setSaveArray(key, stored);
    pet::startGame();
    advanceFrames(1);
    clearConsole();
  }
  void pressBattle() {
    ASSERT_TRUE(tap(pet::build().battleButtonTouch));
    advanceMs(200);
  }
};

TEST_F(StoredExtremes, AHugeLevelFightsAsTheLargestLevel) {
  presetTips();
  for (const json& stored : {json(1e15), json(1e308), json(2147483648LL)}) {
    SCOPED_TRACE(stored.dump());
    buildWith(save::levelKeys[1], stored);
    EXPECT_EQ(battle::currentLevel(), INT_MAX);
    pressBattle();
    ASSERT_TRUE(tap(findByName("BATTLE")));
    advanceMs(1100 + 800);
    auto b = battleNow();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ally.level, INT_MAX);
    EXPECT_EQ(b->ally.levelLabel->text(), "lv:2147483647");
    EXPECT_GE(b->foe.level, INT_MAX - 2) << "the opponent is drawn near the pet's level";
    battle::dropBattle();
    pet::teardownGameScreen();
  }
}

TEST_F(StoredExtremes, AHugeHungerIsNoStarvingPet) {
  buildWith(save::hungerKeys[1], 1e308);
  pressBattle();
  EXPECT_TRUE(findByName("battleMenu"));
  EXPECT_NE(pet::petSprite->sequence(), "refuse");
}

TEST_F(StoredExtremes, AHugeHappinessStaysFullAfterARunnersLoss) {
  buildWith(save::happinessKeys[1], 2147483648LL);
  EXPECT_EQ(runner::happinessAfterLoss(save::currentSlotInt(save::happinessKeys, 0)), 6);
}

}  // namespace
