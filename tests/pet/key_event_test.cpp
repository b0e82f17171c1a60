// The back key: consumed on Android, passed on elsewhere; every key logged.
#include "app/launch.h"
#include "engine/native/native.h"
#include "engine/platform/platform.h"
#include "tests/pet/pet_fixture.h"

namespace pettest {
namespace {

class KeyEventTest : public PetScreenTest {
 protected:
  // The order matters: the app's listener goes in first and the recorder after it, so the recorder
  // receives only what the first one lets through.
  void SetUp() override {
    PetScreenTest::SetUp();
    app::installKeyListener();
    // A listener behind onKeyEvent sees what it passes on.
    engine::runtime::addKeyListener([this](const engine::KeyEvent& e) {
      passedOn_.push_back(e.keyName + " " + e.phaseName());
      return false;
    });
  }
  // One entry per event passed on, key name then phase, such as "back down".
  std::vector<std::string> passedOn_;
};

// Logging and consuming are checked apart: both lines must be printed on every platform, while the
// recorder stays empty on Android alone.
TEST_F(KeyEventTest, BackIsConsumedOnAndroidAndPassedOnElsewhere) {
  struct Case {
    const char* platform;
    bool consumed;
  };
  for (const Case c : {Case{"Android", true}, Case{"Linux", false}, Case{"Windows", false}}) {
    SCOPED_TRACE(c.platform);
    engine::platform::setPlatformNameOverride(c.platform);
    // One fixture serves all three rounds, so events and printed lines from the round before must
    // go, or they would satisfy or spoil this round's checks.
    passedOn_.clear();
    clearConsole();
    key("back");
    EXPECT_TRUE(printed("Key 'back' was pressed down"));
    EXPECT_TRUE(printed("Key 'back' was pressed up"));
    if (c.consumed) {
      EXPECT_TRUE(passedOn_.empty());
    } else {
      EXPECT_EQ(passedOn_, (std::vector<std::string>{"back down", "back up"}));
    }
    EXPECT_FALSE(engine::platform::exitRequested()) << "the back key never closes the app here";
  }
}

// Makes the two sources of the platform name disagree: the build says Android while the override
// says Linux. The key must follow the override.
TEST_F(KeyEventTest, ThePlatformIsAskedAtTheMomentOfTheKeyNotAtLaunch) {
  engine::platform::setPlatformNameOverride("Linux");
  storePet("embrik");
  pet::startGame();  // the pet screen's own platformName says "Android"
  ASSERT_EQ(pet::build().platformName, "Android");
  key("back");
  // Two entries are the down and the up of one press. After the switch to Android the count stays
  // at 2, because the second press is consumed.
  EXPECT_EQ(passedOn_.size(), 2u);
  engine::platform::setPlatformNameOverride("Android");
  key("back");
  EXPECT_EQ(passedOn_.size(), 2u);
}

TEST_F(KeyEventTest, OtherKeysAreLoggedAndPassedOnEvenOnAndroid) {
  engine::platform::setPlatformNameOverride("Android");
  key("a");
  EXPECT_TRUE(printed("Key 'a' was pressed down"));
  EXPECT_TRUE(printed("Key 'a' was pressed up"));
  EXPECT_EQ(passedOn_, (std::vector<std::string>{"a down", "a up"}));
}

// Presses the same key with and without focus, so the silence in the first half can be put down to
// the focused field.
TEST_F(KeyEventTest, KeysTypedIntoAFocusedFieldAreNeverLogged) {
  auto field = engine::native::newTextField(nullptr, 320, 200, 300, 50);
  engine::native::setKeyboardFocus(field);
  advanceFrames(1);
  clearConsole();
  key("a");
  key("back");
  // rfind with position 0 matches only at the start of the line, so npos means the line is not a
  // key log.
  for (const auto& line : consoleLines()) EXPECT_EQ(line.rfind("Key '", 0), std::string::npos) << line;
  engine::native::setKeyboardFocus(nullptr);
  advanceFrames(1);
  key("a");
  EXPECT_TRUE(printed("Key 'a' was pressed down"));
}

TEST_F(KeyEventTest, TheListenerIsInstalledOncePerRun) {
  // SetUp has already installed the listener, so these are the second and third calls; if each
  // added one, the press would be logged three times.
  app::installKeyListener();
  app::installKeyListener();
  key("x");
  int lines = 0;
  // The comparison adds 1 for an exact match, so the "pressed up" line is not counted.
  for (const auto& line : consoleLines()) lines += line == "Key 'x' was pressed down";
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace pettest
