// The slide-in banners: timing, the gate, the turned layout, text fitting
// and group-chat bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/banners.h"
#include "battle/games_service.h"
#include "battle/run_flags.h"
#include "engine/time/timer.h"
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

// Calls that another player can make without end: the banners that follow
// never pile up. The banners are watched for 60 s after the calls.
struct FloodCase {
  const char* name;
  void (*call)(const std::string& text);
  bool heldBack;                  // banners not allowed during the calls (and 5 s after)
  std::vector<std::string> texts;  // one call each, in order
  std::size_t mostAtOnce;
  std::vector<std::string> shown;  // every text that stood, in order
};

void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> numbered(const std::string& stem, int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

void invitation(const std::string& text) { battle::createNotification2(text); }
void privateMessage(const std::string& text) { battle::createNotification(text); }
void notice(const std::string& text) { battle::createNotification3(text); }

class BannerFloods : public Banners, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(BannerFloods, NeverPileUp) {
  const FloodCase& c = GetParam();
  battle::gamesService.notificationOkay = !c.heldBack;
  const std::size_t timersBefore = engine::timer::activeCount();
  for (const auto& text : c.texts) c.call(text);
  EXPECT_LE(engine::timer::activeCount(), timersBefore + 3 * c.mostAtOnce + 1);  // no timer per call
  if (c.heldBack) {
    advanceMs(5000);
    EXPECT_EQ(banners(), 0);
    battle::gamesService.notificationOkay = true;
  }
  std::size_t most = 0;
  std::vector<std::string> shown;
  for (int ms = 0; ms < 60000; ms += 100) {
    most = std::max(most, static_cast<std::size_t>(banners()));
    for (const auto& child : engine::display::overlay()->children()) {
      if (child->name != battle::kBannerName) continue;
      for (const auto& part : std::static_pointer_cast<engine::Group>(child)->children())
        if (auto text = std::dynamic_pointer_cast<engine::Text>(part))
          if (std::find(shown.begin(), shown.end(), text->text()) == shown.end()) shown.push_back(text->text());
    }
    advanceMs(100);
  }
  EXPECT_EQ(most, c.mostAtOnce);
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BannerFloods,
    ::testing::Values(
        // The same invitation again and again: one banner, once.
        FloodCase{"sameInvitation", invitation, false, std::vector<std::string>(500, "Invitation From Eve"), 1,
                  {"Invitation From Eve"}},
        // Many senders: one stands at a time; of those that came meanwhile the
        // newest four follow, one after another.
        FloodCase{"manyInvitations", invitation, false, numbered("Invitation From Eve", 500), 1,
                  {"Invitation From Eve1", "Invitation From Eve497", "Invitation From Eve498", "Invitation From Eve499",
                   "Invitation From Eve500"}},
        // Held back during a battle: the newest four wait, on one beat.
        FloodCase{"invitationsHeldBack", invitation, true, numbered("Invitation From Eve", 500), 1,
                  {"Invitation From Eve497", "Invitation From Eve498", "Invitation From Eve499",
                   "Invitation From Eve500"}},
        // Other kinds may overlap, three at most; a text already up is not doubled.
        FloodCase{"privateMessages", privateMessage, false,
                  {"Private Message From Tamer: A", "Private Message From Tamer: A", "Private Message From Tamer: B",
                   "Private Message From Tamer: C", "Private Message From Tamer: D"},
                  3,
                  {"Private Message From Tamer: A", "Private Message From Tamer: B", "Private Message From Tamer: C",
                   "Private Message From Tamer: D"}},
        FloodCase{"noticesHeldBack", notice, true, numbered("Notice ", 300), 3,
                  {"Notice 297", "Notice 298", "Notice 299", "Notice 300"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The games service's invitation notices under a flood of invitations: a
// banner and a toast at once, then only the newest invitation of each
// four-second gap; while banners are held back, only the newest waits.
TEST_F(Banners, InvitationNoticesFromAFloodAreTheFirstAndThenTheNewestOfEachGap) {
  std::vector<std::string> toasts;
  battle::gamesService.showInviteNotification = [&](const std::optional<std::string>& name) {
    toasts.push_back(name.value_or(""));
  };
  const auto invite = [](int i) {
    battle::gamesService.invitationsListener(
        {.type = "invitation", .phase = "invitationReceived",
         .invitation = battle::InvitationRecord{"room" + std::to_string(i) + "@rooms.localhost", "Eve" + std::to_string(i)}});
  };
  for (int i = 1; i <= 1000; ++i) invite(i);
  EXPECT_EQ(toasts, std::vector<std::string>{"Eve1"});
  EXPECT_EQ(battle::gamesService.peerInvitationId, "room1000@rooms.localhost");
  advanceMs(battle::kInvitationNoticeGapMs + 100);
  EXPECT_EQ(toasts, (std::vector<std::string>{"Eve1", "Eve1000"}));
  advanceMs(3 * battle::kInvitationNoticeGapMs);
  EXPECT_EQ(toasts.size(), 2u);
  EXPECT_LE(banners(), 1);

  toasts.clear();
  battle::gamesService.notificationOkay = false;  // a battle
  for (int i = 1001; i <= 2000; ++i) invite(i);
  advanceMs(20000);
  EXPECT_TRUE(toasts.empty());
  battle::gamesService.notificationOkay = true;
  advanceMs(battle::kBannerRetryMs + 100);
  EXPECT_EQ(toasts, std::vector<std::string>{"Eve2000"});
  EXPECT_TRUE(findByText("Invitation From Eve2000"));
  advanceMs(3 * battle::kInvitationNoticeGapMs);
  EXPECT_EQ(toasts.size(), 1u);
}

}  // namespace
}  // namespace test
