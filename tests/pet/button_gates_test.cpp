// Which flags keep each action button from acting, and a build on an egg.
#include <map>
#include <set>
#include <string>

#include "pet/button_gates.h"
#include "tests/pet/pet_fixture.h"

namespace pettest {
namespace {

using pet::ActionButton;

// Looks a flag up by the name used in kGates and returns a reference into the given build, so
// assigning to the result sets that flag there. The map holds pointers to members, not values, so
// one static table serves every build passed in.
bool& flagOf(pet::PetScreenBuild& b, const std::string& name) {
  static const std::map<std::string, bool pet::PetScreenBuild::*> flags{
      {"statsOpen", &pet::PetScreenBuild::statsOpen},
      {"foodMenuOpen", &pet::PetScreenBuild::foodMenuOpen},
      {"isCleaning", &pet::PetScreenBuild::isCleaning},
      {"isHealing", &pet::PetScreenBuild::isHealing},
      {"isEating", &pet::PetScreenBuild::isEating},
      {"menuOpen", &pet::PetScreenBuild::menuOpen},
      {"isBusy", &pet::PetScreenBuild::isBusy},
      {"isHurt", &pet::PetScreenBuild::isHurt},
      {"isSick", &pet::PetScreenBuild::isSick},
      {"isEgg", &pet::PetScreenBuild::isEgg},
      {"statsSliding", &pet::PetScreenBuild::statsSliding},
      {"foodMenuSliding", &pet::PetScreenBuild::foodMenuSliding},
  };
  // A name missing from the table makes at() throw std::out_of_range, which fails the test instead
  // of leaving the build unchanged.
  return b.*flags.at(name);
}

// The gate table: for each button, the flags that keep it from acting.
const std::map<ActionButton, std::set<std::string>> kGates{
    {ActionButton::Stats, {"menuOpen", "statsSliding", "foodMenuOpen", "isCleaning", "isBusy", "isHealing", "isEgg"}},
    {ActionButton::Food,
     {"menuOpen", "foodMenuSliding", "isEating", "statsOpen", "isCleaning", "isBusy", "isHealing", "isEgg"}},
    {ActionButton::Clean, {"menuOpen", "isCleaning", "foodMenuOpen", "statsOpen", "isBusy", "isHealing", "isEgg"}},
    {ActionButton::Medical, {"menuOpen", "isCleaning", "foodMenuOpen", "statsOpen", "isBusy", "isEgg"}},
    {ActionButton::Battle, {"menuOpen", "isCleaning", "foodMenuOpen", "statsOpen", "isHealing", "isBusy", "isEgg"}},
};

// Names the button in failure messages only; no check depends on the text.
const char* nameOf(ActionButton b) {
  switch (b) {
    case ActionButton::Stats: return "stats";
    case ActionButton::Food: return "food";
    case ActionButton::Clean: return "clean";
    case ActionButton::Medical: return "medical";
    case ActionButton::Battle: return "battle";
  }
  return "?";
}

// Sets one flag at a time and compares the answer with the table in both directions: a listed flag
// that does not block fails, and so does an unlisted flag that blocks. Combinations of flags are
// not tried.
TEST(ButtonGates, EachFlagBlocksExactlyTheButtonsOfItsRows) {
  // Only names in this list are tried, so a new flag has to be added here and in flagOf as well as
  // in kGates.
  const char* allFlags[] = {"statsOpen", "foodMenuOpen", "isCleaning", "isHealing", "isEating",     "menuOpen",
                            "isBusy",    "isHurt",       "isSick",     "isEgg",     "statsSliding", "foodMenuSliding"};
  for (const auto& [button, gate] : kGates) {
    pet::PetScreenBuild idle;
    EXPECT_TRUE(pet::buttonMayAct(button, idle)) << nameOf(button) << " at build values";
    for (const char* flag : allFlags) {
      // A fresh build for each flag keeps the previous round's flag from blocking the button and
      // hiding a wrong answer.
      pet::PetScreenBuild build;
      flagOf(build, flag) = true;
      // With statsSliding set, only the Stats row contains it, so Stats must refuse and the other
      // four must still act.
      EXPECT_EQ(pet::buttonMayAct(button, build), !gate.contains(flag)) << nameOf(button) << " with " << flag;
    }
  }
}

TEST(ButtonGates, SickHurtAndTheWalkFlagsNeverKeepAButtonFromActing) {
  // Sick or hurt pets are answered by the care code with a refusal, which is
  // past the gate; canWalk only concerns the walk.
  pet::PetScreenBuild build;
  // The four values are set together, so one true answer per button clears all of them at once.
  build.isSick = build.isHurt = true;
  build.canWalk = false;
  build.walkHalted = true;
  for (const auto& [button, gate] : kGates) EXPECT_TRUE(pet::buttonMayAct(button, build)) << nameOf(button);
}

// The care code's listeners, stood in for by ones that count what gets past
// the gate.
class EggBuildTest : public PetScreenTest {
 protected:
  // Replaces the attach hooks before a test calls startGame, so the screen is built with the
  // counting listeners.
  void SetUp() override {
    PetScreenTest::SetUp();
    // Takes a button and returns the hook for it; that hook picks the button's image from the
    // build it is handed and puts a listener on it.
    auto counting = [this](ActionButton which) {
      return [this, which](pet::PetScreenBuild& build) {
        auto& image = which == ActionButton::Stats     ? build.statsButtonTouch
                      : which == ActionButton::Food    ? build.foodButtonTouch
                      : which == ActionButton::Clean   ? build.cleanButtonTouch
                      : which == ActionButton::Medical ? build.medicalButtonTouch
                                                       : build.battleButtonTouch;
        build.scope().onTouch(image, [this, which](const engine::TouchEvent& e) {
          // Counting only the Ended phase makes one tap count once. The gate is asked about the
          // current build when the touch ends, not about the build's state when the listener was
          // attached.
          if (e.phase == engine::TouchPhase::Ended && pet::buttonMayAct(which, pet::build())) ++acted_;
          return true;
        });
      };
    };
    auto& hooks = pet::buildHooks();
    hooks.attachStatsButton = counting(ActionButton::Stats);
    hooks.attachFoodButton = counting(ActionButton::Food);
    // One hook covers two buttons. It holds its own copy of counting, because the local one is
    // gone once SetUp returns.
    hooks.attachCleanAndMedicalButtons = [counting](pet::PetScreenBuild& b) {
      counting(ActionButton::Clean)(b);
      counting(ActionButton::Medical)(b);
    };
    hooks.attachBattleButton = counting(ActionButton::Battle);
  }

  // Each tap is asserted, since a count of zero on an egg means something only if the taps went
  // through. A failed assertion leaves this helper, not the test that called it.
  void tapAllFive() {
    for (const auto& button : {b().statsButtonTouch, b().foodButtonTouch, b().cleanButtonTouch,
                               b().medicalButtonTouch, b().battleButtonTouch})
      ASSERT_TRUE(tap(button));
  }

  // Touches that ended with the gate open, over all five buttons; each test gets a new fixture and
  // so starts from 0.
  int acted_ = 0;
};

// Covers both halves of an egg's behaviour: five taps count nothing, and going idle starts no
// walk.
TEST_F(EggBuildTest, NoButtonActsOnAnEggAndThePetStaysStill) {
  storePet("seedleEgg", 1);
  pet::startGame();
  EXPECT_TRUE(pet::getIsEgg());
  tapAllFive();
  EXPECT_EQ(acted_, 0);
  pet::resetPetToIdle();
  // Three seconds is long enough for a started walk to have moved the pet away from 320.
  advanceMs(3000);
  EXPECT_EQ(pet::petSprite->x, 320);
}

// The counterpart of the egg test: the same five taps count 5, which shows the listeners are
// attached and that the zero there comes from the gate.
TEST_F(EggBuildTest, EveryButtonActsOnAnAdultAtItsBuildValues) {
  storePet("embrik");
  pet::startGame();
  EXPECT_FALSE(pet::getIsEgg());
  tapAllFive();
  EXPECT_EQ(acted_, 5);
}

// Checks the key test and the built flag against the same expectation. Every species is stored at
// level 1, so seedleEgg and seedle differ only in their key and the level cannot be what decides.
TEST_F(PetScreenTest, TheEggFlagAtBuildComesFromTheStoredSpecies) {
  const std::pair<const char*, bool> cases[] = {
      {"seedleEgg", true},   {"nibboEgg", true}, {"jellopEgg", true}, {"driftleEgg", true},
      {"blobbitEgg", true},  {"umbnibboEgg", true}, {"seedle", false}, {"embrik", false},
      {"brastok", false},
  };
  for (const auto& [species, egg] : cases) {
    SCOPED_TRACE(species);
    EXPECT_EQ(pet::isEggKey(species), egg);
    storePet(species, 1);
    pet::startGame();
    EXPECT_EQ(pet::getIsEgg(), egg);
    // Takes the screen down so that the next species gets a build of its own.
    pet::teardownGameScreen();
  }
}

}  // namespace
}  // namespace pettest
