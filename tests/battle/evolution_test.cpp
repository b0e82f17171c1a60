// The evolution cut-scene: what it stores and when, its timeline (the
// particle stream, the flicker, the beam, the final phase), its end through
// the battle's fightFinished or without it, its silhouettes, and that nothing
// of it outlives the scene or the pet screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "battle/evolution.h"
#include "battle/evolution_timeline.h"
#include "battle/fight_finished.h"
#include "battle/games_service.h"
#include "battle/growth.h"
#include "battle/silhouettes.h"
#include "engine/engine.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "species/catalogue.h"
#include "species/lookups.h"
#include "species/sheet_registry.h"
#include "species/sprite_builders.h"
#include "tests/battle/pet_fixture.h"

namespace {

using namespace battle::evolution;
constexpr double kFrame = engine::kFrameMs;

class Evolution : public battletest::PetScreenTest {
 protected:
  void SetUp() override {
    PetScreenTest::SetUp();
    battle::setUpGamesService();
  }
  void TearDown() override {
    battle::installFightFinished(nullptr);
    PetScreenTest::TearDown();
  }

  // A stored pet and its pet screen, as the start-up builds it.
  void startPet(const std::string& species, int level, double happiness) {
    setPet(species, level);
    setSlot(save::happinessKeys, happiness);
    pet::startGame();
  }

  // The installed end of a battle, noting when it ran and the flag then.
  void installCountingEnd() {
    battle::installFightFinished([this] {
      finishedAt.push_back(nowMs());
      flagAtFinish = battle::isVOXAVOLVING;
    });
  }

  // The pet reaches the centre 100 ms after the call: t = 0 of the timeline.
  double startOfTimeline(double calledAt) const { return calledAt + kMoveToCentreMs; }

  // Runs until the final phase begins: the new form starts to play.
  bool runToFinalPhase() {
    return advanceUntil([] { return pet::petSprite && pet::petSprite->isPlaying(); }, 30 * 25);
  }

  std::vector<double> finishedAt;
  bool flagAtFinish = true;
};

TEST_F(Evolution, AfterABattleFightFinishedRunsOnceRightAfterTheFlagClears2000MsIntoTheFinalPhase) {
  startPet("bublet", 10, 3);
  installCountingEnd();
  const double called = nowMs();
  battle::voxavolve();
  // At the return: the flag, the busy pet screen and the new species stored,
  // with the old happiness.
  EXPECT_TRUE(battle::isVOXAVOLVING);
  EXPECT_TRUE(pet::build().isBusy);
  EXPECT_EQ(save::currentSpecies(), "embrik");
  EXPECT_EQ(slotNumber(save::happinessKeys), 3);

  ASSERT_TRUE(runToFinalPhase());
  const double finalPhase = nowMs();
  EXPECT_TRUE(finishedAt.empty());
  EXPECT_TRUE(battle::isVOXAVOLVING);
  ASSERT_TRUE(advanceUntil([this] { return !finishedAt.empty(); }, 30 * 5));
  EXPECT_NEAR(finishedAt[0] - finalPhase, kFinalToEndMs, kFrame);
  EXPECT_FALSE(flagAtFinish) << "the flag clears first";
  EXPECT_FALSE(battle::isVOXAVOLVING);
  // The whole scene: about 18.3 s from the call.
  EXPECT_NEAR(finishedAt[0] - called, 18300, 250);

  advanceMs(20000);
  EXPECT_EQ(finishedAt.size(), 1u);
  EXPECT_TRUE(pet::build().isBusy) << "the battle's end clears it, not the scene";
  // The new form stays, standing at the centre, and the scene is gone.
  EXPECT_EQ(pet::petSprite->sheet()->path(), species::sheetPathFor("embrik"));
  EXPECT_TRUE(pet::petSprite->isPlaying());
  EXPECT_EQ(pet::petSprite->sequence(), "standing");
  EXPECT_FLOAT_EQ(pet::petSprite->x, 320);
  EXPECT_FLOAT_EQ(pet::petSprite->y, 576);
  EXPECT_FLOAT_EQ(pet::petSprite->alpha, 1);
  for (const char* name : {"evolutionCover", "oldSilhouette", "newSilhouette", "evolutionBeam", "evolutionParticle"})
    EXPECT_FALSE(findByName(name)) << name;
}

TEST_F(Evolution, StoresTheFormThatHappinessChoosesThenHappiness6AndItsStats) {
  struct Case {
    double happiness;
    const char* becomes;
  };
  for (const Case c : {Case{2, "ampheel"}, Case{3, "embrik"}}) {
    SCOPED_TRACE(c.becomes);
    startPet("bublet", 10, c.happiness);
    const species::StatBlock before = species::statsAtLevel("bublet", 10);
    battle::voxavolve();
    EXPECT_EQ(save::currentSpecies(), c.becomes);
    EXPECT_EQ(slotNumber(save::happinessKeys), c.happiness);
    EXPECT_EQ(save::getSaveArray("power").get<double>(), before.power) << "the stats wait for the new form's sprite";

    // 200 ms before the flicker: happiness 6 and the new form's stats.
    advanceMs(kMoveToCentreMs + kNewFormAtMs - 2 * kFrame);
    EXPECT_EQ(slotNumber(save::happinessKeys), c.happiness);
    advanceMs(3 * kFrame);
    EXPECT_EQ(slotNumber(save::happinessKeys), 6);
    const species::StatBlock after = species::statsAtLevel(c.becomes, 10);
    EXPECT_EQ(save::getSaveArray("speed").get<double>(), after.speed);
    EXPECT_EQ(save::getSaveArray("power").get<double>(), after.power);
    EXPECT_EQ(save::getSaveArray("defence").get<double>(), after.defence);
    EXPECT_EQ(save::getSaveArray("HP").get<double>(), after.HP);
    EXPECT_EQ(slotNumber(save::levelKeys), 10) << "the level is not touched";
    ASSERT_TRUE(advanceUntil([] { return !battle::isVOXAVOLVING; }, 30 * 20));
    pet::teardownGameScreen();
  }
}

TEST_F(Evolution, WithNoFightFinishedTheBackgroundIsCentredAtTheFinalPhaseAndNoEndRuns) {
  startPet("nibbo", 3, 5);
  installCountingEnd();
  battle::voxavolve(std::nullopt, true);
  auto background = pet::build().backgroundImage;
  ASSERT_TRUE(background);
  // Where a turned layout would have left it.
  background->x = 900;
  background->y = 100;
  ASSERT_TRUE(runToFinalPhase());
  EXPECT_FLOAT_EQ(background->x, 320);
  EXPECT_FLOAT_EQ(background->y, 576);
  ASSERT_TRUE(advanceUntil([] { return !battle::isVOXAVOLVING; }, 30 * 5));
  advanceMs(10000);
  EXPECT_TRUE(finishedAt.empty());
  EXPECT_EQ(save::currentSpecies(), "bublet");
  EXPECT_TRUE(pet::build().isBusy);
}

TEST_F(Evolution, TheSilhouettesFadeInFlickerOnTheLadderAndStopWithTheNewFormShown) {
  startPet("bublet", 10, 4);
  const double t0 = startOfTimeline(nowMs());
  battle::voxavolve();
  auto old = findByName("oldSilhouette");
  ASSERT_TRUE(old);
  EXPECT_FLOAT_EQ(old->alpha, 0);
  // The fade in: under way at half time, below a linear fade (in-sine).
  advanceMs(kMoveToCentreMs + kBaseMs / 2);
  EXPECT_GT(old->alpha, 0.05f);
  EXPECT_LT(old->alpha, 0.5f);

  // The toggles, noted frame by frame from B until the flicker stops.
  advanceUntil([&] { return nowMs() >= t0 + kBaseMs; }, 30 * 10);
  auto fresh = findByName("newSilhouette");
  ASSERT_TRUE(fresh);
  EXPECT_FLOAT_EQ(old->alpha, 1);
  EXPECT_FLOAT_EQ(fresh->alpha, 0);
  EXPECT_FLOAT_EQ(pet::petSprite->alpha, 0);
  std::vector<double> toggles;
  float shown = fresh->alpha;
  while (nowMs() < t0 + kFlickerStopMs - kFrame) {
    advanceFrames(1);
    if (fresh->alpha != shown) {
      toggles.push_back(nowMs());
      shown = fresh->alpha;
      EXPECT_FLOAT_EQ(old->alpha, 1 - shown) << "one of the two at a time";
    }
  }
  ASSERT_GT(toggles.size(), 20u);
  EXPECT_NEAR(toggles[0] - (t0 + kBaseMs), 500, kFrame);
  EXPECT_FLOAT_EQ(fresh->alpha == 1 ? 1.f : 0.f, toggles.size() % 2 ? 1.f : 0.f);
  // Each wait 40 ms shorter, never below 50: each timer fires on the first
  // frame at or after its time.
  double expected = kFlickerFirstMs;
  for (std::size_t i = 1; i < toggles.size(); ++i) {
    expected = std::max(kFlickerFloorMs, expected - kFlickerStepMs);
    const double waited = toggles[i] - toggles[i - 1];
    EXPECT_GE(waited, expected - 0.01) << "toggle " << i;
    EXPECT_LT(waited, expected + kFrame) << "toggle " << i;
  }
  advanceUntil([&] { return nowMs() >= t0 + kFlickerStopMs; }, 10);
  advanceFrames(3);
  EXPECT_FLOAT_EQ(fresh->alpha, 1);
  EXPECT_FLOAT_EQ(old->alpha, 0);
}

TEST_F(Evolution, TheParticleStreamSpeedsUpFromASecondInAndStopsAtB3000) {
  startPet("embrik", 15, 4);
  const double t0 = startOfTimeline(nowMs());
  battle::voxavolve();
  struct Seen {
    double born = 0, gone = -1;
    float firstX = 0, firstY = 0, lastX = 0, lastY = 0;
  };
  std::map<engine::Object*, Seen> particles;
  std::vector<std::shared_ptr<engine::Object>> keep;  // so no address is reused
  while (nowMs() < t0 + kStreamStopMs + 2000) {
    advanceFrames(1);
    for (auto& [object, seen] : particles)
      if (seen.gone < 0 && object->isRemoved()) seen.gone = nowMs();
    for (const auto& p : findAllByName("evolutionParticle")) {
      auto [it, added] = particles.try_emplace(p.get(), Seen{nowMs(), -1, p->x, p->y});
      if (added) keep.push_back(p);
      it->second.lastX = p->x;
      it->second.lastY = p->y;
    }
  }
  ASSERT_GT(particles.size(), 150u);
  std::vector<Seen> byBirth;
  for (const auto& [object, seen] : particles) byBirth.push_back(seen);
  std::sort(byBirth.begin(), byBirth.end(), [](const Seen& a, const Seen& b) { return a.born < b.born; });
  EXPECT_NEAR(byBirth.front().born - t0, kStreamStartMs + kStreamFirstMs, kFrame);
  EXPECT_LE(byBirth.back().born - t0, kStreamStopMs + kFrame);
  // 1000 - s to 1500 - s with s = 5 for the first; s reaches 800 later on.
  EXPECT_GE(byBirth.front().gone - byBirth.front().born, 995 - kFrame);
  EXPECT_LE(byBirth.front().gone - byBirth.front().born, 1495 + kFrame);
  EXPECT_LE(byBirth.back().gone - byBirth.back().born, 700 + kFrame);
  // Every particle heads for the pet at the centre: seen last a frame before
  // it arrives, the in-sine move has left at most a third of the way.
  auto toCentre = [](float x, float y) { return std::hypot(x - 320.f, y - 576.f); };
  for (const Seen& s : byBirth) {
    ASSERT_GT(s.gone, 0);
    EXPECT_LE(toCentre(s.lastX, s.lastY), 0.35f * toCentre(s.firstX, s.firstY) + 2);
  }
}

TEST_F(Evolution, TheBeamWidens70UnitsPerThirtiethOfASecondThenRevealsTheNewForm) {
  startPet("bublet", 10, 4);
  const double t0 = startOfTimeline(nowMs());
  battle::voxavolve();
  ASSERT_TRUE(advanceUntil([this] { return static_cast<bool>(findByName("evolutionBeam")); }, 30 * 15));
  EXPECT_NEAR(nowMs() - t0, kBeamAtMs, kFrame);
  auto beam = std::dynamic_pointer_cast<engine::Rect>(findByName("evolutionBeam"));
  ASSERT_TRUE(beam);
  EXPECT_FLOAT_EQ(beam->width(), kBeamFirstWidth);
  EXPECT_FLOAT_EQ(beam->x, 320);
  EXPECT_FLOAT_EQ(beam->contentBounds().yMin, 0);
  EXPECT_GT(beam->contentBounds().yMax, 1152);
  float width = beam->width();
  int frames = 0;
  while (width <= 640) {
    advanceFrames(1);
    ++frames;
    EXPECT_NEAR(beam->width() - width, kBeamGrowthPerTick, 0.01);
    width = beam->width();
    EXPECT_EQ(beam->parent()->children().back(), beam) << "in front of everything";
  }
  EXPECT_EQ(frames, 9);
  EXPECT_FALSE(findByName("oldSilhouette")->isVisible);
  EXPECT_FALSE(findByName("newSilhouette")->isVisible);
  EXPECT_FLOAT_EQ(pet::petSprite->alpha, 1);
  EXPECT_FALSE(pet::petSprite->isPlaying());
  // It fades and goes; 2000 ms after that the final phase begins.
  ASSERT_TRUE(advanceUntil([&] { return beam->isRemoved(); }, 30 * 3));
  const double beamGone = nowMs();
  ASSERT_TRUE(runToFinalPhase());
  EXPECT_NEAR(nowMs() - beamGone, kBeforeFinalMs, kFrame);
}

TEST_F(Evolution, TheSongStartsAMillisecondIntoTheTimelineWhateverTheSoundSetting) {
  startPet("bublet", 10, 4);
  save::setSaveArray("sound", false);
  engine::audio::clearPlayLog();
  battle::voxavolve();
  advanceMs(kMoveToCentreMs);
  EXPECT_TRUE(engine::audio::playLog().empty());
  advanceFrames(2);
  EXPECT_EQ(engine::audio::playLog(), std::vector<std::string>{kSong});
}

TEST_F(Evolution, TeardownDuringOrAfterTheSceneLeavesTheLiveCountsOfAPetScreenAlone) {
  startPet("bublet", 10, 4);
  pet::teardownGameScreen();
  advanceFrames(1);
  const engine::LiveCounts idle = engine().liveCounts();

  // After the whole scene.
  installCountingEnd();
  pet::startGame();
  battle::voxavolve();
  ASSERT_TRUE(advanceUntil([this] { return !finishedAt.empty(); }, 30 * 25));
  pet::teardownGameScreen();
  advanceFrames(1);
  EXPECT_EQ(engine().liveCounts(), idle);

  // In the middle of the flicker: everything goes, and nothing fires later.
  finishedAt.clear();
  pet::startGame();
  battle::voxavolve();
  advanceMs(kMoveToCentreMs + kBaseMs + 2000);
  pet::teardownGameScreen();
  advanceFrames(1);
  EXPECT_EQ(engine().liveCounts(), idle);
  advanceMs(15000);
  EXPECT_TRUE(finishedAt.empty());
  EXPECT_EQ(engine().liveCounts(), idle);
}

TEST_F(Evolution, SilhouettesArePreparedPicturesOrOutlinesOfTheNamedFrame) {
  setPet("hornax", 20);
  species::buildCatalogueForPetScreen();
  const int hornaxStanding = species::ownSheetModule("hornax")->getFrameIndex("standing1").value();
  const int glintorStanding = species::ownSheetModule("glintor")->getFrameIndex("standing1").value();
  struct Frame {
    const char* species;
    int frame;
  };
  for (const Frame f : {Frame{"hornax", hornaxStanding}, Frame{"umbrax", hornaxStanding},
                        Frame{"glintor", glintorStanding}, Frame{"sproutik", 2}, Frame{"umbnibbo", 5},
                        Frame{"bublet", 6}, Frame{"embrik", 8}, Frame{"fluffin", 9}, Frame{"cornip", 10},
                        Frame{"ampheel", 1}, Frame{"talonet", 1}, Frame{"no such key", 1}})
    EXPECT_EQ(battle::silhouetteFrameBySpecies(f.species), f.frame) << f.species;

  // A prepared one: the picture at its table size, scaled and placed.
  auto blobbit = battle::newSilhouette("blobbit");
  ASSERT_EQ(blobbit->numChildren(), 1u);
  auto picture = std::dynamic_pointer_cast<engine::Image>(blobbit->children()[0]);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->path(), "white/blobbitWhite.png");
  EXPECT_TRUE(picture->loaded());
  EXPECT_FLOAT_EQ(picture->width(), 282);
  EXPECT_FLOAT_EQ(picture->height(), 215);
  EXPECT_FLOAT_EQ(blobbit->x, 290);
  EXPECT_FLOAT_EQ(blobbit->y, 576);
  EXPECT_FLOAT_EQ(blobbit->xScale, species::scaleFor("blobbit").value());

  // An outlined one: white polygons from the current slot's sheet, as large
  // as the standing frame's creature.
  auto hornax = battle::newSilhouette("hornax");
  ASSERT_GE(hornax->numChildren(), 1u);
  auto outline = std::dynamic_pointer_cast<engine::Polygon>(hornax->children()[0]);
  ASSERT_TRUE(outline);
  EXPECT_FALSE(outline->triangles().empty());
  auto sprite = species::newSpeciesSprite("hornax", 290, 576, 1, 1);
  sprite->setFrame(hornaxStanding);
  hornax->xScale = hornax->yScale = 1;
  const engine::Bounds s = sprite->contentBounds(), h = hornax->contentBounds();
  EXPECT_GE(h.xMin, s.xMin);
  EXPECT_LE(h.xMax, s.xMax);
  EXPECT_GT(h.width(), s.width() * 0.5f);

  // cornip stands 0.4 larger than on the pet screen.
  setPet("cornip", 5);
  EXPECT_FLOAT_EQ(battle::newSilhouette("cornip")->xScale, species::scaleFor("cornip").value() + 0.4f);
}

TEST_F(Evolution, AStoredSpeciesTheCatalogueDoesNotKnowIsOutlinedFromTheFallbackSheet) {
  setPet("../../secret", 5);
  species::buildCatalogueForPetScreen();
  auto silhouette = battle::newSilhouette("../../secret");
  ASSERT_GE(silhouette->numChildren(), 1u);
  for (const auto& child : silhouette->children()) EXPECT_TRUE(std::dynamic_pointer_cast<engine::Polygon>(child));
  EXPECT_FALSE(printed("Image not found: ../../secret"));
}

TEST_F(Evolution, ScreenshotsOfTheFlickerTheBeamAndTheNewForm) {
  startPet("bublet", 10, 4);
  const double t0 = startOfTimeline(nowMs());
  battle::voxavolve();
  const struct {
    double at;
    const char* name;
  } shots[] = {{kNewFormAtMs - 100, "evolution_old_form"},
               {kStreamStopMs - 200, "evolution_particles"},
               {kBaseMs + 700, "evolution_flicker"},
               {kBeamAtMs + 4 * kFrame, "evolution_beam"},
               {kBeamAtMs + 300 + kBeamFadeMs + kBeforeFinalMs + kCoverFadeMs + 200, "evolution_new_form"}};
  for (const auto& shot : shots) {
    advanceUntil([&] { return nowMs() >= t0 + shot.at; }, 30 * 20);
    std::cout << "screenshot: " << shotPath(shot.name) << "\n";
    ASSERT_TRUE(screenshot(shotPath(shot.name)));
  }
  EXPECT_EQ(pet::petSprite->sheet()->path(), species::sheetPathFor("embrik"));
}

}  // namespace
