// The idle walk: its step rules, its asymmetric bounds, its end at the
// centre, what stops it and what never starts it.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/platform/platform.h"
#include "tests/pet/pet_fixture.h"

namespace pettest {
namespace {

// A seed whose first draw from 1 to 100 passes (>= 50) or fails the walk's test.
std::uint64_t seedForDraw(bool passes) {
  for (std::uint64_t seed = 1;; ++seed) {
    engine::platform::seedRandom(seed);
    if ((engine::platform::randomInt(1, 100) >= 50) == passes) return seed;
  }
}

struct Sample {
  double ms;
  float x;
  std::optional<bool> walkingRight;
  int walkSteps;
};

class WalkTest : public PetScreenTest {
 protected:
  void SetUp() override {
    PetScreenTest::SetUp();
    storePet("embrik");
    pet::startGame();
  }

  // Runs frames for `ms`, sampling the pet after each frame.
  std::vector<Sample> watch(double ms) {
    std::vector<Sample> samples;
    const double end = nowMs() + ms;
    while (nowMs() < end) {
      advanceFrames(1);
      samples.push_back({nowMs(), petSprite().x, b().walkingRight, b().walkSteps});
    }
    return samples;
  }

  void resetWithDraw(bool passes) {
    engine::platform::seedRandom(seedForDraw(passes));
    pet::resetPetToIdle();
  }
};

TEST_F(WalkTest, ABuildLeavesThePetStandingStillAtHome) {
  EXPECT_EQ(petSprite().x, 320);
  EXPECT_EQ(petSprite().y, pet::petHomeY());
  EXPECT_EQ(petSprite().sequence(), "standing");
  EXPECT_TRUE(petSprite().isPlaying());
  watch(5000);
  EXPECT_EQ(petSprite().x, 320);
}

TEST_F(WalkTest, TheTraceGoesLeftToOneFortyRightToFiveSixtyAndEndsOnTheSixtyThirdStep) {
  pet::walkStep();  // what resetPetToIdle runs when its draw passes
  const auto samples = watch(70000);

  // The x of every change, in order.
  std::vector<float> moves;
  for (const auto& s : samples)
    if (moves.empty() ? s.x != 320 : s.x != moves.back()) moves.push_back(s.x);
  ASSERT_GE(moves.size(), 12u);
  const std::vector<float> firstLeft{290, 260, 230, 200, 170, 140};
  EXPECT_EQ(std::vector<float>(moves.begin(), moves.begin() + 6), firstLeft);
  // Then right, one half-step of 30 at a time, up to 560.
  const std::vector<float> thenRight{170, 200, 230, 260, 290, 320, 350, 380, 410, 440, 470, 500, 530, 560};
  EXPECT_EQ(std::vector<float>(moves.begin() + 6, moves.begin() + 20), thenRight);

  float lowest = 320, highest = 320;
  for (const auto& s : samples) {
    lowest = std::min(lowest, s.x);
    highest = std::max(highest, s.x);
  }
  EXPECT_EQ(lowest, 140);   // left bound 200 less two half-steps
  EXPECT_EQ(highest, 560);  // right bound 490 plus the half-steps after the test

  // Turning: right while at 170 (the second half-step then moves it to 140);
  // left when a second half-step finds it at 530 (it then moves on to 560).
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const auto& was = samples[i - 1];
    const auto& now = samples[i];
    if (was.walkingRight == false && now.walkingRight == true) {
      EXPECT_EQ(was.x, 170);
      EXPECT_EQ(now.x, 140);
    }
    if (was.walkingRight == true && now.walkingRight == false && now.walkSteps != 0) {
      EXPECT_EQ(was.x, 530);
      EXPECT_EQ(now.x, 560);
    }
  }

  // Steps come one a second; the 63rd begins at 290 walking right, 62 s in,
  // and ends the walk: the pending half-step leaves the pet at 320.
  const Sample* step63 = nullptr;
  for (const auto& s : samples)
    if (s.walkSteps == 0 && !step63) step63 = &s;
  ASSERT_NE(step63, nullptr) << "the walk never ended";
  EXPECT_NEAR(step63->ms, 62000, 3 * engine::kFrameMs);
  EXPECT_EQ(step63->walkingRight, true);
  EXPECT_EQ(step63->x, 320);
  EXPECT_LT(petSprite().xScale, 0) << "it ends mirrored, as it walked right";
  EXPECT_EQ(petSprite().sequence(), "standing");
  EXPECT_TRUE(petSprite().isPlaying());
  EXPECT_EQ(petSprite().x, 320);
  EXPECT_EQ(pet::screenScope().counts().timers, 0u);
}

TEST_F(WalkTest, WalkingLeftShowsThePictureAsDrawnAndWalkingRightMirrorsIt) {
  pet::walkStep();
  advanceMs(200);
  EXPECT_GT(petSprite().xScale, 0);
  EXPECT_EQ(petSprite().sequence(), "walking");
  EXPECT_FALSE(petSprite().isPlaying());
  EXPECT_EQ(petSprite().frame(), 1);
  advanceMs(500);
  EXPECT_EQ(petSprite().frame(), 2);
  // Three steps later it walks right.
  advanceMs(3000);
  EXPECT_EQ(b().walkingRight, true);
  EXPECT_LT(petSprite().xScale, 0);
}

TEST_F(WalkTest, AWalkStartedWithEightyStepsCountedEndsAtOnceAtTheCentre) {
  b().walkSteps = 80;
  petSprite().xScale = -std::fabs(petSprite().xScale);
  resetWithDraw(true);
  EXPECT_EQ(b().walkSteps, 0);
  EXPECT_EQ(petSprite().x, 320);
  EXPECT_GT(petSprite().xScale, 0) << "shown as drawn";
  EXPECT_EQ(petSprite().sequence(), "standing");
  watch(3000);
  EXPECT_EQ(petSprite().x, 320);
}

TEST_F(WalkTest, TheDrawDecidesWhetherResetPetToIdleStartsAWalk) {
  for (bool passes : {true, false}) {
    SCOPED_TRACE(passes ? "draw passes" : "draw fails");
    b().canWalk = false;
    resetWithDraw(passes);
    EXPECT_EQ(b().canWalk, passes);
    watch(1100);
    EXPECT_EQ(petSprite().x != 320, passes);
    pet::resetPetToIdle();  // home again for the next round
    b().walkSteps = 0;
  }
}

TEST_F(WalkTest, ResetPetToIdleClearsMenuOpenAndPutsThePetHome) {
  b().menuOpen = true;
  petSprite().x = 170;
  petSprite().y = 10;
  resetWithDraw(false);
  EXPECT_FALSE(b().menuOpen);
  EXPECT_EQ(petSprite().x, 320);
  EXPECT_EQ(petSprite().y, pet::petHomeY());
}

TEST_F(WalkTest, ResetPetToIdleWithTheWalkSuspendedLeavesThePetAtHome) {
  b().walkingRight = std::nullopt;
  resetWithDraw(true);
  watch(3000);
  EXPECT_EQ(petSprite().x, 320);
  EXPECT_EQ(pet::screenScope().counts().timers, 0u);
}

struct NoWalkCase {
  const char* name;
  const char* species;
  std::function<void(pet::PetScreenBuild&)> set;
};

TEST_F(WalkTest, EggsSickOrHurtPetsLycandorAndHalovantNeverDrawNorWalk) {
  const NoWalkCase cases[] = {
      {"egg", "seedleEgg", [](pet::PetScreenBuild& b) { b.isEgg = true; }},
      {"sick", "embrik", [](pet::PetScreenBuild& b) { b.isSick = true; }},
      {"hurt", "embrik", [](pet::PetScreenBuild& b) { b.isHurt = true; }},
      {"lycandor", "lycandor", [](pet::PetScreenBuild&) {}},
      {"halovant", "halovant", [](pet::PetScreenBuild&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    save::setSaveArray(save::speciesKeys[1], c.species);
    b().isEgg = b().isSick = b().isHurt = false;
    c.set(b());
    const auto seed = seedForDraw(true);
    engine::platform::seedRandom(seed);
    const int firstDraw = engine::platform::randomInt(1, 100);
    engine::platform::seedRandom(seed);
    pet::resetPetToIdle();
    EXPECT_EQ(engine::platform::randomInt(1, 100), firstDraw) << "no number was drawn";
    watch(1100);
    EXPECT_EQ(petSprite().x, 320);
  }
}

TEST_F(WalkTest, AFlagSetMidStepEndsTheWalkWhereThePetStands) {
  pet::walkStep();
  advanceMs(600);  // first half-step done: x 290, frame 2
  ASSERT_EQ(petSprite().x, 290);
  b().isBusy = true;
  watch(3000);
  EXPECT_EQ(petSprite().x, 290);
  EXPECT_EQ(petSprite().sequence(), "walking");
  EXPECT_EQ(petSprite().frame(), 2);
  EXPECT_EQ(pet::screenScope().counts().timers, 0u);
}

TEST_F(WalkTest, AStepThatBeginsBlockedStandsThePetAtThreeTwentyAndEnds) {
  petSprite().x = 260;
  b().statsOpen = true;
  pet::walkStep();
  EXPECT_EQ(petSprite().x, 320);
  EXPECT_EQ(petSprite().sequence(), "standing");
  EXPECT_EQ(pet::screenScope().counts().timers, 0u);
}

TEST_F(WalkTest, CleaningAndHealingDoNotBlockTheWalk) {
  b().isCleaning = true;
  b().isHealing = true;
  EXPECT_FALSE(pet::walkBlocked(b()));
  pet::walkStep();
  advanceMs(600);
  EXPECT_EQ(petSprite().x, 290);
}

TEST_F(WalkTest, ANewWalkNeverRunsBesideAnOldOne) {
  pet::walkStep();
  advanceMs(250);  // a half-step of the first walk is pending
  resetWithDraw(true);
  const auto samples = watch(4000);
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const float d = std::fabs(samples[i].x - samples[i - 1].x);
    if (d == 0) continue;
    ++changes;
    EXPECT_EQ(d, 30) << "one half-step at a time, at " << samples[i].ms;
  }
  EXPECT_EQ(changes, 8);  // four steps of two half-steps, not twice as many
  EXPECT_LE(pet::screenScope().counts().timers, 1u);
}

TEST_F(WalkTest, BetweenStepsThePetsHeightNeverChanges) {
  pet::walkStep();
  const float y = petSprite().y;
  for (const auto& s : watch(10000)) {
    (void)s;
    ASSERT_EQ(petSprite().y, y);
  }
}

}  // namespace
}  // namespace pettest
