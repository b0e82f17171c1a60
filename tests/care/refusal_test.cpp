// The "refuse" reaction from the stats, food and battle buttons.
#include <cmath>

#include "battle/growth.h"
#include "care/refuse_care.h"
#include "tests/care/care_fixture.h"

namespace caretest {
namespace {

// Shares one way of watching the button shakes, which tell the player what the pet needs: the
// medical button for a sick or hurt pet, the food button for a starving one.
class RefusalTest : public CareTest {
 protected:
  // Runs the shake frame by frame and reports whether each button moved.
  void watchShake(bool& foodMoved, bool& medicalMoved) {
    // The results are gathered over 25 frames because a shaking button passes through its home
    // position, and a single look could catch it there and report no movement.
    foodMoved = medicalMoved = false;
    for (int i = 0; i < 25; ++i) {
      advanceFrames(1);
      foodMoved |= b().foodButtonTouch->x != b().stayX2;
      medicalMoved |= b().medicalButtonTouch->x != b().stayX;
    }
  }
};

TEST_F(RefusalTest, SickHurtAndStarvingPetsRefuse) {
  enum class Button { Stats, Food, Battle };
  struct Row {
    const char* what;
    Button button;
    bool sick, hurt;
    int hunger;
    bool medicalShakes;
  };
  // The food button has no starving row, since feeding is the way out of hunger 0. Only the battle
  // button turns a starving pet away.
  const Row rows[] = {
      {"stats, sick", Button::Stats, true, false, 3, true},
      {"stats, hurt", Button::Stats, false, true, 3, true},
      {"food, sick", Button::Food, true, false, 3, true},
      {"food, hurt", Button::Food, false, true, 3, true},
      {"battle, sick", Button::Battle, true, false, 3, true},
      {"battle, hurt", Button::Battle, false, true, 3, true},
      {"battle, starving", Button::Battle, false, false, 0, false},
  };
  bool first = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (!first) pet::teardownGameScreen();
    first = false;
    // Rebuilding also restores the halted walk and the paused care tick, so every row starts from
    // a pet at rest.
    build({.hunger = r.hunger});
    b().isSick = r.sick;
    b().isHurt = r.hurt;
    switch (r.button) {
      case Button::Stats: pressStats(); break;
      case Button::Food: pressFood(); break;
      case Button::Battle: pressBattle(); break;
    }
    EXPECT_EQ(petSprite().sequence(), "refuse");
    EXPECT_FALSE(b().canWalk);
    EXPECT_TRUE(b().walkHalted);
    EXPECT_FALSE(b().walkingRight.has_value());
    EXPECT_TRUE(engine::timer::isPaused(pet::careTickTimer));
    // Nothing opens.
    EXPECT_FALSE(stats().statsPanel);
    EXPECT_FALSE(care().foodMenuGroup);
    EXPECT_FALSE(findByName("battleMenu"));
    EXPECT_FALSE(b().isBusy);

    bool foodMoved = false, medicalMoved = false;
    watchShake(foodMoved, medicalMoved);
    EXPECT_EQ(medicalMoved, r.medicalShakes);
    // Exactly one of the two buttons shakes in each row, so the second expectation is the first
    // one negated.
    EXPECT_EQ(foodMoved, !r.medicalShakes);
    EXPECT_EQ(b().foodButtonTouch->x, b().stayX2);  // both back home after 600 ms
    EXPECT_EQ(b().medicalButtonTouch->x, b().stayX);

    advanceMs(3000);  // "refuse" runs three one-second cycles
    // The refusal does not cure anything: a sick or hurt pet settles into "wounded", and only the
    // starving one goes back to "standing".
    EXPECT_EQ(petSprite().sequence(), r.sick || r.hurt ? "wounded" : "standing");
    EXPECT_TRUE(b().canWalk);
    EXPECT_FALSE(b().walkHalted);
    // This needs a stored false; an empty walkingRight, as it was during the refusal, would fail.
    EXPECT_EQ(b().walkingRight, false);
    EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer));
    EXPECT_EQ(petSprite().x, 320);
    EXPECT_GT(petSprite().xScale, 0);
  }
}

TEST_F(RefusalTest, TheBattleButtonSavesHomePositionsEvenWhenItRefuses) {
  build({.hunger = 0});
  petSprite().x = 260;
  pressBattle();
  // The position is recorded before the button decides whether to refuse, so it holds the 260
  // where the pet stood and not the 320 that a refusal returns it to.
  EXPECT_EQ(battle::growth().homePetX, 260);
  EXPECT_EQ(petSprite().sequence(), "refuse");
}

TEST_F(RefusalTest, HungerOneOpensTheMenu) {
  // The lowest hunger that may still fight; the starving row above covers 0, on the other side of
  // the limit.
  build({.hunger = 1});
  pressBattle();
  advanceMs(150);
  EXPECT_TRUE(findByName("battleMenu"));
}

TEST_F(RefusalTest, AMirroredPetIsTurnedBackAtTheEnd) {
  build();
  petSprite().xScale = -std::abs(petSprite().xScale);
  petSprite().x = 410;
  // Called directly on a healthy pet, so turning and moving it back is shown to be the refusal's
  // own work, whatever button or condition led to it.
  care::refuseCare();
  advanceMs(3100);
  EXPECT_GT(petSprite().xScale, 0);
  EXPECT_EQ(petSprite().x, 320);
  EXPECT_EQ(petSprite().y, pet::petHomeY());
}

// Medicine given while the pet still refuses takes the pet over; the care
// tick that the refusal paused runs again all the same.
TEST_F(RefusalTest, MedicineDuringARefusalLeavesTheCareTickRunning) {
  build({.hunger = 4});
  b().isSick = true;
  pressStats();
  ASSERT_EQ(petSprite().sequence(), "refuse");
  ASSERT_TRUE(engine::timer::isPaused(pet::careTickTimer));
  pressMedical();
  EXPECT_EQ(petSprite().sequence(), "happy");
  // Resuming is not part of the button press itself, so a couple of frames pass before the timer
  // is checked.
  advanceFrames(2);
  EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer));
  EXPECT_FALSE(b().walkHalted);
  // A whole interval, so that the fall from 4 to 3 proves that the tick really fires again and is
  // not merely marked as running.
  advanceMs(300000);
  EXPECT_EQ(savedHunger(), 3);
}

TEST_F(RefusalTest, AnEggOnlyBeeps) {
  build({.species = "nibboEgg"});
  ASSERT_TRUE(b().isEgg);
  // Pressed one after another on the same egg with no time in between; the checks below then cover
  // all three buttons at once.
  for (auto button : {b().statsButtonTouch, b().foodButtonTouch, b().battleButtonTouch}) press(button);
  EXPECT_NE(petSprite().sequence(), "refuse");
  EXPECT_FALSE(stats().statsPanel);
  EXPECT_FALSE(care().foodMenuGroup);
  EXPECT_FALSE(b().isBusy);
}

}  // namespace
}  // namespace caretest
