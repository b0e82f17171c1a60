/*
 * Checks the platform services through a running harness: the system name, asset paths, random
 * numbers, outgoing links and mail, and the device flags. Much of this is state reached through
 * free functions, so tests that change the name or the asset folder put it back themselves. The
 * last test builds two harnesses in turn to show that the exit request and device flags do not
 * outlive an engine.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

using PlatformTest = HarnessTest;

TEST_F(PlatformTest, NameIsTheRealOsUnlessOverridden) {
  EXPECT_EQ(platform::platformName(), "Linux");
  platform::setPlatformNameOverride("Android");
  EXPECT_EQ(platform::platformName(), "Android");
  // An empty optional withdraws the override, which is different from naming a platform.
  platform::setPlatformNameOverride(std::nullopt);
  EXPECT_EQ(platform::platformName(), "Linux");
}

TEST_F(PlatformTest, AssetPathsJoinTheAssetFolder) {
  const auto before = platform::assetDirectory();
  EXPECT_FALSE(before.empty());
  platform::setAssetDirectory("/data/assets");
  EXPECT_EQ(platform::assetPath("imageSheets/embrikSprite.png"), "/data/assets/imageSheets/embrikSprite.png");
  platform::setAssetDirectory(before);
}

TEST_F(PlatformTest, RandomIsSeededRepeatablyAndStaysInRange) {
  platform::seedRandom(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(platform::randomInt(1, 6));
  platform::seedRandom(42);
  std::vector<int> again;
  for (int i = 0; i < 20; ++i) again.push_back(platform::randomInt(1, 6));
  EXPECT_EQ(first, again);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = platform::randomInt(1, 6);
    ASSERT_TRUE(v >= 1 && v <= 6);
    seen.insert(v);
    const double d = platform::random();
    ASSERT_TRUE(d >= 0 && d < 1);
  }
  // Missing a face in 2000 draws is vanishingly unlikely, and the seed set above fixes the
  // sequence.
  EXPECT_EQ(seen.size(), 6u);  // both ends come up
  EXPECT_EQ(platform::randomInt(5, 5), 5);
  // Bounds given in the wrong order are accepted and mean the same range, 7 to 9.
  const int swapped = platform::randomInt(9, 7);
  EXPECT_TRUE(swapped >= 7 && swapped <= 9);
}

TEST_F(PlatformTest, UrlAndMailAreRecordedAndNotHandedOutInTests) {
  EXPECT_FALSE(platform::lastOutboundRequest());
  EXPECT_TRUE(platform::openURL("https://privacy.example.org/policy"));
  ASSERT_TRUE(platform::lastOutboundRequest());
  EXPECT_EQ(platform::lastOutboundRequest()->kind, "url");
  EXPECT_EQ(platform::lastOutboundRequest()->target, "https://privacy.example.org/policy");
  EXPECT_FALSE(platform::openURL(""));
  // The ampersand and the line break must come back as written: the record holds the plain text,
  // not an address-encoded form.
  EXPECT_TRUE(platform::composeMail("support@example.org", "VOXA-R9 & you", "line 1\nline 2"));
  const auto& mail = *platform::lastOutboundRequest();
  EXPECT_EQ(mail.kind, "mail");
  EXPECT_EQ(mail.target, "support@example.org");
  EXPECT_EQ(mail.subject, "VOXA-R9 & you");
  EXPECT_EQ(mail.body, "line 1\nline 2");
}

TEST(PlatformSession, ExitAndDeviceFlagsStartFreshWithEachEngine) {
  {
    // The inner block destroys this harness before the next is built, so the flags set here meet a
    // new engine.
    test::Harness h;
    EXPECT_FALSE(platform::exitRequested());
    platform::requestExit();
    platform::setStatusBarHidden(true);
    platform::setIdleTimer(false);
    EXPECT_TRUE(platform::exitRequested());
    EXPECT_TRUE(platform::statusBarHidden());
    EXPECT_FALSE(platform::idleTimerEnabled());
  }
  test::Harness h;
  EXPECT_FALSE(platform::exitRequested());
  EXPECT_FALSE(platform::statusBarHidden());
  EXPECT_TRUE(platform::idleTimerEnabled());
}

}  // namespace
