// The boot sound, the master volume around it, and the button beep.
#include "app/boot_screen.h"
#include "app/first_run.h"
#include "app/sound_setting.h"
#include "app/startup.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using engine::kFrameMs;
namespace audio = engine::audio;

struct SlotCase {
  const char* label;
  json mainChanges;   // merged into the first-start record; null = first start
  bool emptySlot;     // expected: x6 and the first run
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.label; }

class BootSoundTest : public AppTest, public ::testing::WithParamInterface<SlotCase> {};

// Slot 1 is "zindle"; slot n > 1 is "zindle<n>".
const SlotCase kSlotCases[] = {
    {"FirstStart", nullptr, true},
    {"PetInSlot1", {{"zindle", "embrik"}, {"level", 4}}, false},
    {"EggInSlot1", {{"zindle", "nibboEgg"}, {"level", 1}}, false},
    {"Slot1HoldsNoValue", {{"zindle", nullptr}}, false},
    // Slots 5 to 16 of a four-slot file come from the migration: "nothing".
    {"MigratedEmptySlot5", {{"save", 5}, {"zindle", "embrik"}}, true},
    {"EmptySlot12PetInSlot1", {{"save", 12}, {"zindle", "embrik"}, {"zindle12", "nothing"}}, true},
    {"PetInSlot16EmptySlot1", {{"save", 16}, {"zindle16", "borrik"}}, false},
};

TEST_P(BootSoundTest, TheCurrentSlotChoosesTheSoundAndTheBranch) {
  const SlotCase& c = GetParam();
  if (!c.mainChanges.is_null()) writeEarlierRun(c.mainChanges);
  app::startApp();

  ASSERT_EQ(audio::playLog().size(), 1u);
  EXPECT_EQ(audio::playLog()[0], c.emptySlot ? app::kBootSoundEmptySlot : app::kBootSoundStoredPet);
  EXPECT_FLOAT_EQ(audio::getVolume(), app::kBootVolume);

  runUntil(1300);
  EXPECT_EQ(static_cast<bool>(findByName("bootBackground")), c.emptySlot);
  EXPECT_EQ(printed(app::kFirstRunLine), c.emptySlot);
  EXPECT_EQ(static_cast<bool>(findByName("petSprite")), !c.emptySlot);
}

INSTANTIATE_TEST_SUITE_P(Slots, BootSoundTest, ::testing::ValuesIn(kSlotCases),
                         [](const auto& info) { return std::string(info.param.label); });

class MasterVolumeTest : public AppTest {
 protected:
  // Runs until the master volume leaves the boot volume; the time it did.
  double timeVolumeDrops(double limitMs) {
    while (audio::getVolume() == app::kBootVolume && nowMs() < limitMs) advanceFrames(1);
    return nowMs();
  }
};

TEST_F(MasterVolumeTest, TheEmptySlotsSoundIsCutAt10000MsThenTheVolumeStaysLow) {
  app::startApp();
  const double dropped = timeVolumeDrops(15000);
  EXPECT_GE(dropped, 10000 - 1e-6);
  EXPECT_LT(dropped, 10000 + kFrameMs);
  EXPECT_FLOAT_EQ(audio::getVolume(), app::kQuietVolume);
  // The sound itself runs longer than 10 s: nothing else ends and changes it.
  runUntil(14000);
  EXPECT_FLOAT_EQ(audio::getVolume(), app::kQuietVolume);
}

TEST_F(MasterVolumeTest, AStoredPetsSoundPlaysToItsEndThenTheVolumeDrops) {
  writeEarlierRun({{"zindle", "embrik"}});
  app::startApp();
  const double dropped = timeVolumeDrops(15000);
  // One chime with its ring-out: about three seconds, and not cut.
  EXPECT_GT(dropped, 2500);
  EXPECT_LT(dropped, 3500);
  EXPECT_FLOAT_EQ(audio::getVolume(), app::kQuietVolume);
  runUntil(12000);
  EXPECT_FLOAT_EQ(audio::getVolume(), app::kQuietVolume);
}

struct StoredSoundCase {
  const char* label;
  json stored;  // null: the key is absent
  bool beeps;
};

void PrintTo(const StoredSoundCase& c, std::ostream* os) { *os << c.label; }

class BeepTest : public AppTest, public ::testing::WithParamInterface<StoredSoundCase> {};

const StoredSoundCase kStoredSoundCases[] = {
    {"True", true, true},     {"False", false, false}, {"TextTrue", "true", false},
    {"One", 1, false},        {"Absent", nullptr, false}, {"EmptyList", json::array(), false},
};

TEST_P(BeepTest, OnlyAStoredTrueTurnsTheBeepOnAndTheBootSoundPlaysRegardless) {
  const StoredSoundCase& c = GetParam();
  writeEarlierRun({{"sound", c.stored}});
  app::startApp();
  EXPECT_EQ(app::soundOn, c.beeps);
  ASSERT_EQ(audio::playLog().size(), 1u);  // the boot sound, whatever the setting
  EXPECT_EQ(audio::playLog()[0], app::kBootSoundEmptySlot);

  audio::clearPlayLog();
  app::playBeep();
  if (c.beeps) {
    EXPECT_EQ(audio::playLog(), std::vector<std::string>{app::kBeepSoundPath});
  } else {
    EXPECT_TRUE(audio::playLog().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(StoredSound, BeepTest, ::testing::ValuesIn(kStoredSoundCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AppTest, TheSoundSwitchTurnsTheBeepOffAndOn) {
  app::startApp();
  audio::clearPlayLog();
  app::soundOn = false;
  app::playBeep();
  EXPECT_TRUE(audio::playLog().empty());
  app::soundOn = true;
  app::playBeep();
  EXPECT_EQ(audio::playLog().size(), 1u);
}

}  // namespace
}  // namespace apptest
