// The slide-in banners: timing, the gate, the turned layout, text fitting
// and group-chat bursts.
#include <gtest/gtest.h>

#include "battle/banners.h"
#include "battle/games_service.h"
#include "battle/run_flags.h"
#include "tests/support/harness.h"

namespace test {
namespace {

// The run flags are global, so they are reset before and after each test to keep one test's battle
// or chat state out of the next.
class Banners : public HarnessTest {
 protected:
  void SetUp() override {
    battle::setUpGamesService();
    battle::runFlags() = {};
  }
  void TearDown() override { battle::runFlags() = {}; }
  // Finds the first banner on the overlay by name, or null if there is none. The cast is unchecked
  // and relies on banners being groups.
  engine::GroupPtr banner() {
    for (const auto& child : engine::display::overlay()->children())
      if (child->name == battle::kBannerName) return std::static_pointer_cast<engine::Group>(child);
    return nullptr;
  }
  int banners() {
    int n = 0;
    for (const auto& child : engine::display::overlay()->children()) n += child->name == battle::kBannerName;
    return n;
  }
};

// Starts off screen at x -1000, rests at 270 by 400 ms, is on its way out at 3700 and gone by
// 5600.
TEST_F(Banners, AnInvitationBannerSlidesInStaysAndGoes) {
  battle::createNotification2("Invitation From Bob");
  auto b = banner();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->x, -1000);
  advanceMs(400);
  EXPECT_FLOAT_EQ(b->x, 270);
  EXPECT_FLOAT_EQ(b->y, 115.2f);
  EXPECT_TRUE(findByText("Invitation From Bob"));
  advanceMs(3300);  // 3700 in: sliding out
  EXPECT_LT(b->x, 0);
  advanceMs(1900);  // past 5500
  EXPECT_FALSE(banner());
}

// Held banners are retried, not dropped: the retries at 2000 and 4000 ms find the gate shut, and
// the one at 6000 shows both. The group chat call with 3 makes no banner of its own, so two
// appear, not three. The count is read when the banner shows, hence the plural text, and is back
// at 0 about a second later.
TEST_F(Banners, WhileBannersAreHeldBackTheyWaitAndShowOnceAllowed) {
  battle::gamesService.notificationOkay = false;
  battle::createNotification2("Invitation From Bob");
  battle::createNotification4("New Group Chat Message", 1);
  battle::runFlags().moreThanOneGroupChat = 3;
  battle::createNotification4("New Group Chat Message", 3);  // counted only
  advanceMs(5000);
  EXPECT_EQ(banners(), 0);
  battle::gamesService.notificationOkay = true;
  advanceMs(1050);  // the retries run on a 2000-ms beat: the next is at 6000
  EXPECT_EQ(banners(), 2);
  EXPECT_TRUE(findByText("Invitation From Bob"));
  EXPECT_TRUE(findByText("New Group Chat Messages"));  // more came while it waited
  advanceMs(1100);
  EXPECT_EQ(battle::runFlags().moreThanOneGroupChat, 0);
}

TEST_F(Banners, APrivateMessageBannerStaysAwayWhileAConversationIsOpen) {
  battle::runFlags().noNotify = true;
  battle::createNotification("Private Message From Tamer: Bob");
  advanceFrames(2);
  EXPECT_EQ(banners(), 0);
  battle::runFlags().noNotify = false;
  battle::createNotification("Private Message From Tamer: Bob");
  // Checked without advancing a frame: a banner that is allowed exists as soon as the call
  // returns.
  EXPECT_EQ(banners(), 1);
}

// In the turned layout x stays at 512 and the slide runs along y, ending at 257.5 + 35 = 292.5.
TEST_F(Banners, DuringABattleTheBannerIsTurnedAndSlidesDown) {
  battle::runFlags().BATTLING = true;
  battle::createNotification2("Invitation From Bob");
  auto b = banner();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->rotation, 90);
  EXPECT_FLOAT_EQ(b->x, 512);
  advanceMs(400);
  EXPECT_FLOAT_EQ(b->y, 515 * 0.5f + 35);
}

TEST_F(Banners, ATextTooLongShrinksToSizeTenAndIsThenCutWithAnEllipsis) {
  const std::string name(300, 'W');
  battle::createNotification2("Invitation From " + name);
  // Looked up before any frame runs, while the text is still whole. The fitting changes it over
  // the following frames, so a later search for the full name would find nothing.
  auto text = findByText("Invitation From " + name);
  ASSERT_TRUE(text);
  advanceFrames(40);
  EXPECT_EQ(text->fontSize(), battle::kBannerSmallestTextSize);
  EXPECT_TRUE(text->text().ends_with("...")) << text->text();
  EXPECT_LE(text->width(), 515);
  advanceMs(400);
  EXPECT_FLOAT_EQ(banner()->x, 270);  // and then it slid in
}

// The second argument adds to the usual 5500 ms: with 1000 the banner is still up at 6000 and gone
// by 6600.
TEST_F(Banners, AShortTextKeepsItsSizeAndANoticeKeepsItsExtraTime) {
  battle::createNotification3("Server notice", 1000);
  auto text = findByText("Server notice");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->fontSize(), battle::kBannerTextSize);
  advanceMs(6000);
  EXPECT_TRUE(banner());
  advanceMs(600);
  EXPECT_FALSE(banner());
}

}  // namespace
}  // namespace test
